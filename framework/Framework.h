#pragma once
// The framework's own start: made once, first thing in main, with the process arguments, and
// kept until the program ends.
#include <memory>

class Framework {
 public:
  Framework(int& argc, char** argv);
  ~Framework();

 private:
  struct Data;
  std::unique_ptr<Data> data_;
};
