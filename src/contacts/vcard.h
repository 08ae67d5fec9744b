#pragma once
// vCard 3.0 files of contacts. Cards are written as UTF-8 with CR LF line
// ends: every value escaped (backslash, comma, semicolon, line breaks),
// every line longer than 75 bytes folded with CR LF and a blank, never
// inside a UTF-8 character or an escape. Reading accepts what address books
// write: folded lines, groups ("item1.EMAIL"), TYPE lists in either form,
// structured N, ADR and ORG, UTF-8 or (when the file is not valid UTF-8)
// Windows-1252.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

struct VCardContact {
    qint64 id = 0;  // written as UID "KV6-<id>"; 0: no UID
    QString realname, initials, title, department;
    QString email, homeEmail;
    QString workPhone, mobilePhone, homePhone;
    QString homepage;
    QString postalAddress, streetAddress, city, postalCode;
    QString note;
    QString birth;  // dd.MM.yyyy, from BDAY when it has a year
    // The contact's company, when it has one.
    QString companyName, companyFax, companyHomepage;
    bool operator==(const VCardContact&) const = default;
};

// Backslash, comma and semicolon escaped; every line break (CR LF, LF or
// CR) written as "\n".
QString VCardEscape(const QString& value);
// The reverse: "\n" and "\N" a line break (CR LF), "\x" the character x, a
// lone backslash at the end dropped.
QString VCardUnescape(const QString& value);
// One logical line as UTF-8 lines of at most 75 bytes, the first as it
// stands and the rest each starting with a blank.
QList<QByteArray> FoldVCardLine(const QByteArray& utf8);
// Family name (after the last blank) and given name (before it).
void SplitNavn(const QString& realname, QString& family, QString& given);

// One card, CR LF line ends.
QByteArray WriteVCard(const VCardContact& c);

// The text of a vCard file: UTF-8 when the bytes are valid UTF-8 (a byte
// order mark is dropped), Windows-1252 otherwise.
QString DecodeVCardBytes(const QByteArray& bytes);
// What reading a file left aside.
struct VCardReadReport {
    int ignoredLines = 0;        // outside a card, or not property lines
    QMap<QString, int> notHeld;  // property name -> values the contact has no field for
};

// Every card of a file, as address books write them: vCard 2.1, 3.0 and
// 4.0; line ends CR LF, LF, CR or CR CR LF; folded lines; quoted-printable
// values (soft line breaks joined before anything else); CHARSET per
// property; otherwise each value UTF-8 when it is valid UTF-8, else
// Windows-1252. Of several values of a kind the preferred one (PREF,
// TYPE=pref, PREF=1) wins, then work over home, then the first. Names and
// one-line fields lose control characters; ORG is split into company and
// department at an unescaped ";". Lines outside BEGIN:VCARD ... END:VCARD
// are skipped; a card without END ends at the next BEGIN or the end of the
// file.
QList<VCardContact> ReadVCardBytes(const QByteArray& bytes, VCardReadReport* report = nullptr);
// The same for text already decoded; skipped, when given, counts the
// ignored lines.
QList<VCardContact> ReadVCards(const QString& text, int* skipped = nullptr);
// The number of BEGIN:VCARD lines.
int CountCards(const QString& text);
