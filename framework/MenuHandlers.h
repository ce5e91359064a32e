#pragma once
// Menu handlers registered by item name. A handler receives the chosen item's Index (-1 for an
// item outside a family) and answers whether it handled the command.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

class MenuHandlers {
 public:
  using Handler = std::function<bool(int32_t index)>;

  void Add(const std::string& name, Handler handler) { handlers_[name] = std::move(handler); }
  bool Has(const std::string& name) const { return handlers_.count(name) != 0; }
  // Runs the handler of that name; false when there is none.
  bool Run(const std::string& name, int32_t index) const {
    auto found = handlers_.find(name);
    return found != handlers_.end() && found->second(index);
  }

 private:
  std::map<std::string, Handler> handlers_;
};
