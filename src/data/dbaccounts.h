#pragma once
// The employees' logins are database accounts of the server, made and
// changed by the program: the server keeps the password (its own hash);
// the users table keeps none. An employee's account has the user name of
// the users row, and rights on the company database only: the rights the
// windows need to read and write rows, nothing on other databases and no
// global rights.
//
// Every function works through the given (administrator's) connection and
// returns false with a Norwegian text in *error when the server refuses.
// Passwords go to the server as the statement's text over that connection
// and are never logged.
#include <QString>
#include <QStringList>

class Connection;

// The rights an employee's account gets on the company database.
extern const char* const kEmployeeRights;

// Whether the connection's own account may make and change accounts for
// database: the global CREATE USER right and GRANT OPTION on the database
// (or on every database), as SHOW GRANTS tells. False with the Norwegian
// explanation in *why.
bool CanManageAccounts(Connection& c, const QString& database, QString* why = nullptr);

// A login name the program makes accounts under: 1 to 80 characters,
// letters, digits and . _ - @ only. Empty when good, else why not.
QString CheckAccountName(const QString& name);

// "%" (any host) when the text is empty, else the hosts it lists, separated
// by commas or blanks; false with why for a host with characters a host
// name or address cannot have.
bool ParseAccountHosts(const QString& text, QStringList& hosts, QString* why = nullptr);

struct AccountInfo {
    bool exists = false;
    QStringList hosts;     // the hosts the account may log in from
    bool locked = false;   // every host's account locked
    bool rightsOnDatabase = false;  // may read the company database
};
AccountInfo ReadAccount(Connection& c, const QString& name, const QString& database);

// Makes the account name@host for every host with the password and the
// employee rights on database, all or nothing.
bool CreateAccount(Connection& c, const QString& name, const QStringList& hosts, const QString& password,
                   const QString& database, QString* error);
bool SetAccountPassword(Connection& c, const QString& name, const QString& password, QString* error);
bool LockAccount(Connection& c, const QString& name, bool lock, QString* error);
bool RenameAccount(Connection& c, const QString& from, const QString& to, QString* error);
bool RemoveAccount(Connection& c, const QString& name, QString* error);
