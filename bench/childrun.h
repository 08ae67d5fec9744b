#pragma once
// Benchmark work run in a child process of its own (its memory and one-time
// set-up its own), the child's answer read back through a pipe.
#include <QByteArray>

#include <functional>
#include <sys/resource.h>

// Forks, runs work in the child and returns the bytes it gave; empty when
// the child could not be started or wrote nothing. ru, when given, gets the
// child's resource use (peak memory).
QByteArray RunInChild(const std::function<QByteArray()>& work, rusage* ru = nullptr);
