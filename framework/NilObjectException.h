#pragma once
// The framework's nil-object error: using an object that is not there. The framework
// catches it at its event dispatch boundary and treats it as an unhandled error.
#include <memory>
#include <stdexcept>

class NilObjectException : public std::runtime_error {
 public:
  NilObjectException() : std::runtime_error("NilObjectException") {}
};

// Dereferences a shared object, raising the nil-object error when there is none.
template <typename T>
T& Deref(const std::shared_ptr<T>& object) {
  if (!object) throw NilObjectException();
  return *object;
}
