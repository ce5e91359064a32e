#include "framework/Thread.h"

#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <exception>

#include "framework/Dispatch.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {
// Event handlers run on this stack (a tick paints and plays sounds), so it is generous;
// pages are only committed when touched. A guard page below it turns an overflow into a
// clean fault instead of corrupting memory.
constexpr size_t kStackSize = 1024 * 1024;

// The thread whose code is running now; nil while the main stack runs.
Thread* current = nullptr;

// AddressSanitizer keeps books of the stack in use and of the frames it keeps aside for locals;
// it must hear of every switch between a thread's stack and its resumer's, or it takes a waiting
// thread's frames for dead ones. Each switch is announced before it (the stack switched to, and
// where the leaving stack's aside frames are kept, nil when that stack is done) and confirmed
// after it (the aside frames of the stack arrived on, and the bounds of the stack left).
#if defined(__SANITIZE_ADDRESS__)
void StartSwitch(void** asideFrames, const void* bottom, size_t size) {
  __sanitizer_start_switch_fiber(asideFrames, bottom, size);
}
void FinishSwitch(void* asideFrames, const void** leftBottom, size_t* leftSize) {
  __sanitizer_finish_switch_fiber(asideFrames, leftBottom, leftSize);
}
#else
void StartSwitch(void**, const void*, size_t) {}
void FinishSwitch(void*, const void**, size_t*) {}
#endif
}  // namespace

struct Thread::Context {
  ucontext_t thread{};
  ucontext_t resumer{};  // where the thread returns to when it yields or ends
  char* memory = nullptr;
  size_t guard = 0;
  const void* resumerBottom = nullptr;  // the resumer's stack, for the switch back to it
  size_t resumerSize = 0;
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

  char* StackBottom() const { return memory + guard; }
};

Thread::Thread() : context_(std::make_unique<Context>()) {}

Thread::~Thread() = default;

void Thread::Run() {
  if (context_->running) return;
  std::shared_ptr<Thread> self = weak_from_this().lock();
  if (!self || !QCoreApplication::instance() || !context_->AllocateStack()) return;
  getcontext(&context_->thread);
  context_->thread.uc_stack.ss_sp = context_->StackBottom();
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
  Context& context = *self->context_;
  FinishSwitch(nullptr, &context.resumerBottom, &context.resumerSize);
  try {
    self->Event_Run();
  } catch (...) {
    // An exception cannot unwind past this stack's first frame; carry it to the resumer.
    context.error = std::current_exception();
  }
  context.running = false;
  StartSwitch(nullptr, context.resumerBottom, context.resumerSize);
  setcontext(&context.resumer);
}

void Thread::Resume(const std::shared_ptr<Thread>& thread) {
  Context& context = *thread->context_;
  Thread* previous = current;
  current = thread.get();
  void* resumerAside = nullptr;
  StartSwitch(&resumerAside, context.StackBottom(), kStackSize);
  swapcontext(&context.resumer, &context.thread);
  FinishSwitch(resumerAside, nullptr, nullptr);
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
  Thread::Context& context = *self->context_;
  void* ownAside = nullptr;
  StartSwitch(&ownAside, context.resumerBottom, context.resumerSize);
  swapcontext(&context.thread, &context.resumer);
  FinishSwitch(ownAside, &context.resumerBottom, &context.resumerSize);
}
