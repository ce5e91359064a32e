#pragma once
// Crash test helper: a child process saves over and over and is killed with SIGKILL at random
// moments; after each kill the caller checks what the disk holds.
#include <signal.h>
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
