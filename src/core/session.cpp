#include "core/session.h"

namespace {
Session g_processSession;
Session* g_current = &g_processSession;
} // namespace

Session& CurrentSession() { return *g_current; }

ScopedSession::ScopedSession() : previous_(g_current) { g_current = &session_; }

ScopedSession::~ScopedSession() { g_current = previous_; }
