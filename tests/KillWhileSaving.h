#pragma once
// Crash test helpers: a child process saves and is killed with SIGKILL, at random moments or
// at each of its system calls in turn; after each kill the caller checks what the disk holds.
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>

// Runs at most rounds kills, and stops early after timeLimit. save(i) is the child's i-th save;
// the child reports each finished save, and is killed after a random number of them plus a
// random pause, so the kill lands anywhere inside a save. Returns the number of kills made.
inline int KillWhileSaving(int rounds, std::chrono::seconds timeLimit, const std::function<void(uint64_t)>& save,
                           const std::function<void()>& check) {
  std::mt19937 random(20111125);
  auto start = std::chrono::steady_clock::now();
  int kills = 0;
  while (kills < rounds && std::chrono::steady_clock::now() - start < timeLimit) {
    int progress[2];
    if (::pipe(progress) != 0) break;
    pid_t child = ::fork();
    if (child == 0) {
      ::close(progress[0]);
      for (uint64_t i = 0;; ++i) {
        save(i);
        char done = 1;
        if (::write(progress[1], &done, 1) != 1) ::_exit(1);
      }
    }
    ::close(progress[1]);
    int saves = std::uniform_int_distribution<int>(1, 4)(random);
    char done;
    while (saves-- > 0 && ::read(progress[0], &done, 1) == 1) {
    }
    ::usleep(std::uniform_int_distribution<unsigned>(0, 3000)(random));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(progress[0]);
    ++kills;
    check();
  }
  return kills;
}

// Runs save in a traced child process again and again, and kills the first run just before its
// first system call, the next one just after it, and so on through every system call the save
// makes, until a run finishes its save; check runs after each kill and once at the end. Returns
// the number of kills, or -1 when this machine does not let a process trace its child.
inline int KillAtEverySystemCall(const std::function<void()>& save, const std::function<void()>& check) {
  constexpr int kSyscallStop = SIGTRAP | 0x80;
  for (int kills = 0;; ++kills) {
    pid_t child = ::fork();
    if (child == 0) {
      if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(1);
      ::raise(SIGSTOP);
      save();
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFSTOPPED(status)) return -1;
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    // Each system call stops the child on entry and on exit: this run dies at stop kills + 1.
    int stops = 0;
    int passOn = 0;
    while (stops <= kills) {
      ::ptrace(PTRACE_SYSCALL, child, nullptr, passOn);
      ::waitpid(child, &status, 0);
      if (WIFEXITED(status) || WIFSIGNALED(status)) break;
      bool syscallStop = WSTOPSIG(status) == kSyscallStop;
      passOn = syscallStop ? 0 : WSTOPSIG(status);  // the child's own signals go on to it
      if (syscallStop) ++stops;
    }
    if (WIFEXITED(status) || WIFSIGNALED(status)) {
      check();
      return kills;
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    check();
  }
}
