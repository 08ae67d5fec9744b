#pragma once
#include <QStringList>

// kvarnel-admin user add|password|lock|unlock|remove NAME, user list.
int AdminUserCommand(const QStringList& args);
// kvarnel-admin connection test: where the connection goes and whether it
// is encrypted.
int AdminConnectionCommand(const QStringList& args);
