/*
 * Keeps the process's QApplication behind an opaque pointer, built from argc and argv.
 */
#include "framework/Framework.h"

#include <QApplication>

struct Framework::Data {
  Data(int& argc, char** argv) : app(argc, argv) {}
  QApplication app;
};

Framework::Framework(int& argc, char** argv) : data_(std::make_unique<Data>(argc, argv)) {}
Framework::~Framework() = default;
