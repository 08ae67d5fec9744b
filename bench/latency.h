#pragma once
// kv-bench --latency MS: the everyday actions through a proxy that puts the
// database server MS milliseconds away, with each action's time and round
// trips. server: the private server's parameters; socketPath: its socket.
#include "data/connection.h"

int RunLatencyBenches(const ConnectParams& server, const QString& socketPath, double roundTripMs, bool trace);
