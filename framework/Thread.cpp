#include "framework/Thread.h"

#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <exception>

#include "framework/Dispatch.h"

namespace {
// Event handlers run on this stack (a tick paints and plays sounds), so it is generous;
// pages are only committed when touched. A guard page below it turns an overflow into a
// clean fault instead of corrupting memory.
constexpr size_t kStackSize = 1024 * 1024;

// The thread whose code is running now; nil while the main stack runs.
Thread* current = nullptr;
}  // namespace

struct Thread::Context {
  ucontext_t thread{};
  ucontext_t resumer{};  // where the thread returns to when it yields or ends
  char* memory = nullptr;
  size_t guard = 0;
  bool running = false;
  std::exception_ptr error;  // escaped from the thread's code, rethrown to its resumer

  ~Context() {
    // A thread still suspended here is dropped with the event loop at shut-down; its
    // frames are abandoned without unwinding.
    if (memory) munmap(memory, guard + kStackSize);
  }

  bool AllocateStack() {
    if (memory) return true;
    guard = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    void* block = mmap(nullptr, guard + kStackSize, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (block == MAP_FAILED) return false;
    memory = static_cast<char*>(block);
    mprotect(memory, guard, PROT_NONE);
    return true;
  }
};

Thread::Thread() : context_(std::make_unique<Context>()) {}

Thread::~Thread() = default;

void Thread::Run() {
  if (context_->running) return;
  std::shared_ptr<Thread> self = weak_from_this().lock();
  if (!self || !QCoreApplication::instance() || !context_->AllocateStack()) return;
  getcontext(&context_->thread);
  context_->thread.uc_stack.ss_sp = context_->memory + context_->guard;
  context_->thread.uc_stack.ss_size = kStackSize;
  context_->thread.uc_link = nullptr;
  makecontext(&context_->thread, &Thread::Entry, 0);
  context_->running = true;
  ScheduleResume(std::move(self));
}

bool Thread::IsRunning() const { return context_->running; }

int32_t Thread::Priority() const { return priority_; }

void Thread::SetPriority(int32_t priority) { priority_ = priority; }

void Thread::Event_Run() { RunEvent.Raise(*this); }

void Thread::Entry() {
  Thread* self = current;
  try {
    self->Event_Run();
  } catch (...) {
    // An exception cannot unwind past this stack's first frame; carry it to the resumer.
    self->context_->error = std::current_exception();
  }
  self->context_->running = false;
  setcontext(&self->context_->resumer);
}

void Thread::Resume(const std::shared_ptr<Thread>& thread) {
  Context& context = *thread->context_;
  Thread* previous = current;
  current = thread.get();
  swapcontext(&context.resumer, &context.thread);
  current = previous;
  if (context.error) std::rethrow_exception(std::exchange(context.error, nullptr));
  if (context.running) ScheduleResume(thread);
}

void Thread::ScheduleResume(std::shared_ptr<Thread> thread) {
  // A queued call runs at the event loop's next turn, after the events already waiting.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [thread = std::move(thread)] { framework_internal::Dispatch([&] { Resume(thread); }); },
      Qt::QueuedConnection);
}

void YieldToNextThread() {
  Thread* self = current;
  if (!self) return;
  swapcontext(&self->context_->thread, &self->context_->resumer);
}
