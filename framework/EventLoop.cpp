/*
 * Keeps the QApplication behind a private Data struct; Run enters its event loop and returns
 * exec's status.
 */
#include "framework/EventLoop.h"

#include <QApplication>

struct EventLoop::Data {
  Data(int& argc, char** argv) : app(argc, argv) {}
  QApplication app;
};

EventLoop::EventLoop(int& argc, char** argv) : data_(std::make_unique<Data>(argc, argv)) {}
EventLoop::~EventLoop() = default;

int EventLoop::Run() { return data_->app.exec(); }
