#pragma once
// An event that a class declares: at most one handler, bound by the owner. Raising an
// unbound event does nothing (and answers a default value). The raiser passes itself first.
#include <functional>
#include <utility>

template <typename Signature>
class Event;

template <typename R, typename... Args>
class Event<R(Args...)> {
 public:
  using Handler = std::function<R(Args...)>;

  void Bind(Handler handler) { handler_ = std::move(handler); }
  void Unbind() { handler_ = nullptr; }
  bool IsBound() const { return static_cast<bool>(handler_); }

  R Raise(Args... args) const {
    if (!handler_) return R();
    return handler_(std::forward<Args>(args)...);
  }

 private:
  Handler handler_;
};
