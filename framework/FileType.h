#pragma once
// A file type the program declares: a name, file-name extensions and the Mac type and creator.
#include <string>
#include <vector>

struct FileType {
  std::string Name;
  std::vector<std::string> Extensions;
  std::string MacType;
  std::string MacCreator;
};
