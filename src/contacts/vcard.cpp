#include "contacts/vcard.h"

#include "core/cp1252.h"

#include <QDate>
#include <QStringDecoder>

QString VCardEscape(const QString& value)
{
    QString out;
    out.reserve(value.size() + 8);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == QLatin1Char('\\') || c == QLatin1Char(',') || c == QLatin1Char(';')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\r')) {
            out += QStringLiteral("\\n");
            if (i + 1 < value.size() && value[i + 1] == QLatin1Char('\n')) ++i;
        } else if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\\n");
        } else {
            out += c;
        }
    }
    return out;
}

QString VCardUnescape(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        if (++i >= value.size()) break;  // a lone backslash at the end
        const QChar n = value[i];
        if (n == QLatin1Char('n') || n == QLatin1Char('N')) out += QStringLiteral("\r\n");
        else out += n;
    }
    return out;
}

QList<QByteArray> FoldVCardLine(const QByteArray& utf8)
{
    QList<QByteArray> lines;
    qsizetype pos = 0;
    bool first = true;
    while (pos < utf8.size()) {
        const qsizetype room = first ? 75 : 74;
        qsizetype end = pos + room;
        if (end >= utf8.size()) {
            end = utf8.size();
        } else {
            // Back off to the start of a character ...
            while (end > pos + 1 && (uchar(utf8[end]) & 0xC0) == 0x80) --end;
            // ... and out of an escape: an odd run of backslashes before the
            // cut means the last one starts an escape.
            qsizetype bs = 0;
            while (end - bs - 1 >= pos && utf8[end - bs - 1] == '\\') ++bs;
            if (bs % 2 == 1 && end - 1 > pos) --end;
        }
        lines << (first ? QByteArray() : QByteArray(" ")) + utf8.mid(pos, end - pos);
        pos = end;
        first = false;
    }
    if (lines.isEmpty()) lines << QByteArray();
    return lines;
}

void SplitNavn(const QString& realname, QString& family, QString& given)
{
    const QString n = realname.trimmed();
    const qsizetype blank = n.lastIndexOf(QLatin1Char(' '));
    if (blank < 0) {
        family = n;
        given.clear();
    } else {
        family = n.mid(blank + 1);
        given = n.left(blank).trimmed();
    }
}

QByteArray WriteVCard(const VCardContact& c)
{
    QByteArray out;
    auto line = [&](const QString& text) {
        for (const QByteArray& l : FoldVCardLine(text.toUtf8())) out += l + "\r\n";
    };
    auto opt = [&](const char* prop, const QString& value) {
        if (!value.trimmed().isEmpty()) line(QLatin1String(prop) + VCardEscape(value));
    };
    line(QStringLiteral("BEGIN:VCARD"));
    line(QStringLiteral("VERSION:3.0"));
    line(QStringLiteral("FN:") + VCardEscape(c.realname));
    QString family, given;
    SplitNavn(c.realname, family, given);
    line(QStringLiteral("N:") + VCardEscape(family) + ';' + VCardEscape(given) + QStringLiteral(";;;"));
    opt("NICKNAME:", c.initials);
    opt("TITLE:", c.title);
    opt("EMAIL;TYPE=INTERNET;TYPE=WORK:", c.email);
    opt("EMAIL;TYPE=INTERNET;TYPE=HOME:", c.homeEmail);
    opt("TEL;TYPE=WORK:", c.workPhone);
    opt("TEL;TYPE=CELL:", c.mobilePhone);
    opt("TEL;TYPE=HOME:", c.homePhone);
    opt("URL:", c.homepage);
    // Always, also empty: readers take the card's address from this line.
    line(QStringLiteral("ADR;TYPE=HOME:") + VCardEscape(c.postalAddress) + QStringLiteral(";;") +
             VCardEscape(c.streetAddress) + ';' + VCardEscape(c.city) + QStringLiteral(";;") + VCardEscape(c.postalCode) +
             ';');
    opt("NOTE:", c.note);
    if (c.id) line(QStringLiteral("UID:KV6-") + QString::number(c.id));
    if (!c.companyName.isEmpty() || !c.department.isEmpty())
        line(QStringLiteral("ORG:") + VCardEscape(c.companyName) +
             (c.department.isEmpty() ? QString() : ';' + VCardEscape(c.department)));
    opt("TEL;TYPE=WORK;TYPE=FAX:", c.companyFax);
    opt("URL;TYPE=WORK:", c.companyHomepage);
    line(QStringLiteral("END:VCARD"));
    return out;
}

QString DecodeVCardBytes(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) return FromCp1252(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
}

namespace {

// One property line of a card: "group.NAME;PARAM=A,B;X:value".
struct Property {
    QString name;         // upper case, without group
    QStringList types;    // upper case: each TYPE value and bare parameter (2.1 style), PREF for PREF=n
    QString charset;      // upper case CHARSET parameter, or empty
    QString encoding;     // upper case ENCODING parameter (also a bare QUOTED-PRINTABLE or BASE64)
    QString value;        // decoded to text, still escaped
};

// The colon that ends the name and parameters, outside quotes; -1 when the
// line has none.
qsizetype headEnd(const QByteArray& line)
{
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        else if (!quoted && line[i] == ':') return i;
    }
    return -1;
}

bool isQuotedPrintable(const QByteArray& head)
{
    return head.toUpper().contains("QUOTED-PRINTABLE");
}

// Quoted-printable bytes decoded ("=C3=B8" a byte, "=" at the end of a line
// already joined away). An "=" not followed by two hex digits stays as it is.
QByteArray decodeQuotedPrintable(const QByteArray& v)
{
    QByteArray out;
    out.reserve(v.size());
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (v[i] == '=' && i + 2 < v.size() + 0 && hex(v[i + 1]) >= 0 && hex(v[i + 2]) >= 0) {
            out += char(hex(v[i + 1]) * 16 + hex(v[i + 2]));
            i += 2;
        } else {
            out += v[i];
        }
    }
    return out;
}

// The text of one value's bytes: the card's CHARSET when it names one the
// program knows, otherwise UTF-8 when the bytes are valid UTF-8 and
// Windows-1252 when they are not. Decided per value, so one stray byte in
// one card does not turn the letters of every other card into pairs.
QString decodeValue(const QByteArray& bytes, const QString& charset)
{
    if (charset == QLatin1String("ISO-8859-1") || charset == QLatin1String("LATIN1") ||
        charset == QLatin1String("WINDOWS-1252") || charset == QLatin1String("CP1252"))
        return FromCp1252(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) return FromCp1252(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
}

bool parseProperty(const QByteArray& line, Property& p)
{
    const qsizetype colon = headEnd(line);
    if (colon <= 0) return false;
    const QStringList head = QString::fromLatin1(line.left(colon)).split(QLatin1Char(';'));
    QString name = head[0].trimmed().toUpper();
    if (const qsizetype dot = name.lastIndexOf(QLatin1Char('.')); dot >= 0) name = name.mid(dot + 1);
    if (name.isEmpty() || name.contains(QLatin1Char(' '))) return false;
    p.name = name;
    p.types.clear();
    p.charset.clear();
    p.encoding.clear();
    for (qsizetype i = 1; i < head.size(); ++i) {
        QString param = head[i].trimmed().toUpper();
        const qsizetype eq = param.indexOf(QLatin1Char('='));
        if (eq >= 0) {
            const QString key = param.left(eq).trimmed();
            QString val = param.mid(eq + 1).trimmed();
            val.remove(QLatin1Char('"'));
            if (key == QLatin1String("CHARSET")) p.charset = val;
            else if (key == QLatin1String("ENCODING")) p.encoding = val;
            else if (key == QLatin1String("PREF")) p.types << QStringLiteral("PREF");
            else if (key == QLatin1String("TYPE"))
                for (const QString& t : val.split(QLatin1Char(','), Qt::SkipEmptyParts)) p.types << t.trimmed();
            continue;
        }
        param.remove(QLatin1Char('"'));
        if (param == QLatin1String("QUOTED-PRINTABLE") || param == QLatin1String("BASE64")) p.encoding = param;
        else if (!param.isEmpty()) p.types << param;  // a vCard 2.1 type word: TEL;WORK;FAX
    }
    QByteArray raw = line.mid(colon + 1);
    if (p.encoding == QLatin1String("QUOTED-PRINTABLE")) raw = decodeQuotedPrintable(raw);
    p.value = decodeValue(raw, p.charset);
    return true;
}

// The components of a structured value, split at unescaped semicolons and
// each unescaped.
QStringList components(const QString& raw)
{
    QStringList parts;
    QString cur;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] == QLatin1Char('\\') && i + 1 < raw.size()) {
            cur += raw[i];
            cur += raw[++i];
        } else if (raw[i] == QLatin1Char(';')) {
            parts << VCardUnescape(cur);
            cur.clear();
        } else {
            cur += raw[i];
        }
    }
    parts << VCardUnescape(cur);
    return parts;
}

QString part(const QStringList& l, int i) { return i < l.size() ? l[i].trimmed() : QString(); }

// A value for a one-line field: control characters (NUL, line breaks,
// tabs and the like) left out, blanks around it trimmed.
QString oneLine(const QString& v)
{
    QString out;
    out.reserve(v.size());
    for (const QChar c : v)
        if (c.category() != QChar::Other_Control) out += c;
    return out.trimmed();
}

// A multi-line street address as one line: "Storgata 1, Bygg B".
QString joinedLines(const QString& v)
{
    QStringList parts;
    for (const QString& l : QString(v).replace(QLatin1Char('\r'), QLatin1Char('\n')).split(QLatin1Char('\n')))
        if (const QString t = oneLine(l); !t.isEmpty()) parts << t;
    return parts.join(QStringLiteral(", "));
}

// A note keeps its line breaks (as CR LF) and loses other control characters.
QString noteText(const QString& v)
{
    QString out;
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar c = v[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            out += QStringLiteral("\r\n");
            if (c == QLatin1Char('\r') && i + 1 < v.size() && v[i + 1] == QLatin1Char('\n')) ++i;
        } else if (c == QLatin1Char('\t') || c.category() != QChar::Other_Control) {
            out += c;
        }
    }
    return out;
}

// A telephone number as vCard 4.0 may write it: "tel:+47-22334455".
QString phoneNumber(const QString& v)
{
    QString t = oneLine(v);
    if (t.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive)) t = t.mid(4);
    return t.trimmed();
}

// BDAY as "1985-09-02", "19850902" or with a time of day; a date without a
// year ("--0902") cannot be stored and gives an empty text.
QString birthDate(const QString& v)
{
    QString t = oneLine(v);
    if (const qsizetype tpos = t.indexOf(QLatin1Char('T')); tpos > 0) t = t.left(tpos);
    QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) d = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// The logical lines of a file: line ends CR LF, LF, CR or CR CR LF;
// quoted-printable values continued with "=" at the end of a line joined
// first (so a continuation that looks like a property never becomes one),
// then folded lines (starting with a blank or a tab) joined.
QList<QByteArray> logicalLines(const QByteArray& bytes)
{
    QByteArray b = bytes;
    if (b.startsWith("\xEF\xBB\xBF")) b.remove(0, 3);
    QList<QByteArray> raw;
    qsizetype start = 0;
    for (qsizetype i = 0; i < b.size(); ++i) {
        if (b[i] != '\r' && b[i] != '\n') continue;
        raw << b.mid(start, i - start);
        // One line end: CR LF, CR CR LF, LF or a lone CR.
        if (b[i] == '\r') {
            if (i + 2 < b.size() + 0 && b[i + 1] == '\r' && b[i + 2] == '\n') i += 2;
            else if (i + 1 < b.size() && b[i + 1] == '\n') ++i;
        }
        start = i + 1;
    }
    if (start < b.size()) raw << b.mid(start);
    QList<QByteArray> lines;
    bool qpOpen = false;  // the last line is a quoted-printable value ending in a soft break
    for (const QByteArray& l : raw) {
        if (qpOpen && !lines.isEmpty()) {
            lines.last().chop(1);  // the "=" of the soft break
            lines.last() += l;
        } else if (!l.isEmpty() && (l[0] == ' ' || l[0] == '\t') && !lines.isEmpty()) {
            lines.last() += l.mid(1);
        } else {
            lines << l;
        }
        const QByteArray& last = lines.last();
        const qsizetype colon = headEnd(last);
        qpOpen = colon > 0 && last.endsWith('=') && isQuotedPrintable(last.left(colon));
    }
    return lines;
}

// What a card offered for one field: the preferred one wins, then work over
// home (these are business contacts), then the first.
struct Pick {
    int rank = -1;
    bool offer(const Property& p)
    {
        const int r = (p.types.contains(QLatin1String("PREF")) ? 4 : 0) + (p.types.contains(QLatin1String("WORK")) ? 2 : 0) +
                      (p.types.contains(QLatin1String("HOME")) ? 0 : 1);
        if (r <= rank) return false;
        rank = r;
        return true;
    }
};

} // namespace

int CountCards(const QString& text)
{
    int n = 0;
    for (const QString& l : text.split(QLatin1Char('\n')))
        if (l.trimmed().compare(QLatin1String("BEGIN:VCARD"), Qt::CaseInsensitive) == 0) ++n;
    return n;
}

QList<VCardContact> ReadVCards(const QString& text, int* skipped)
{
    VCardReadReport report;
    QList<VCardContact> cards = ReadVCardBytes(text.toUtf8(), &report);
    if (skipped) *skipped = report.ignoredLines;
    return cards;
}

QList<VCardContact> ReadVCardBytes(const QByteArray& bytes, VCardReadReport* report)
{
    VCardReadReport rep;
    QList<VCardContact> cards;
    bool in = false;
    VCardContact c;
    QString n;  // the N value, for cards without FN
    Pick email, homeEmail, work, mobile, home, fax, adr, url, companyUrl;
    auto notHeld = [&](const QString& what) { rep.notHeld[what] += 1; };
    auto finish = [&] {
        if (c.realname.trimmed().isEmpty() && !n.isEmpty()) {
            const QStringList np = components(n);
            c.realname = oneLine(part(np, 1) + ' ' + part(np, 0));
        }
        cards << c;
        in = false;
    };
    for (const QByteArray& line : logicalLines(bytes)) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty()) continue;
        const QByteArray upper = trimmed.toUpper();
        if (upper == "BEGIN:VCARD") {
            if (in) finish();
            c = VCardContact();
            n.clear();
            email = homeEmail = work = mobile = home = fax = adr = url = companyUrl = Pick();
            in = true;
            continue;
        }
        if (upper == "END:VCARD") {
            if (in) finish();
            else ++rep.ignoredLines;
            continue;
        }
        Property p;
        if (!in || !parseProperty(line, p)) {
            ++rep.ignoredLines;
            continue;
        }
        const QString v = oneLine(VCardUnescape(p.value));
        auto has = [&](const char* type) { return p.types.contains(QLatin1String(type)); };
        auto take = [&](Pick& pick, QString& field, const QString& value, const char* what) {
            if (value.isEmpty()) return;
            if (!field.isEmpty() && field != value) notHeld(QLatin1String(what));
            if (pick.offer(p)) field = value;
        };
        if (p.name == QLatin1String("FN")) c.realname = v;
        else if (p.name == QLatin1String("N")) n = p.value;
        else if (p.name == QLatin1String("NICKNAME")) c.initials = oneLine(components(p.value.split(QLatin1Char(','))[0]).value(0));
        else if (p.name == QLatin1String("TITLE")) c.title = v;
        else if (p.name == QLatin1String("NOTE")) c.note = noteText(VCardUnescape(p.value));
        else if (p.name == QLatin1String("BDAY")) {
            c.birth = birthDate(VCardUnescape(p.value));
            if (c.birth.isEmpty()) notHeld(QStringLiteral("BDAY"));
        } else if (p.name == QLatin1String("EMAIL")) {
            if (has("HOME")) take(homeEmail, c.homeEmail, v, "EMAIL");
            else take(email, c.email, v, "EMAIL");
        } else if (p.name == QLatin1String("TEL")) {
            const QString number = phoneNumber(VCardUnescape(p.value));
            if (has("FAX")) take(fax, c.companyFax, number, "TEL");
            else if (has("CELL")) take(mobile, c.mobilePhone, number, "TEL");
            else if (has("HOME")) take(home, c.homePhone, number, "TEL");
            else take(work, c.workPhone, number, "TEL");
        } else if (p.name == QLatin1String("URL")) {
            if (has("WORK")) take(companyUrl, c.companyHomepage, v, "URL");
            else take(url, c.homepage, v, "URL");
        } else if (p.name == QLatin1String("ADR")) {
            const QStringList a = components(p.value);
            VCardContact ad;
            ad.postalAddress = joinedLines(part(a, 0));
            ad.streetAddress = joinedLines(part(a, 2));
            if (const QString ext = joinedLines(part(a, 1)); !ext.isEmpty())
                ad.streetAddress = ad.streetAddress.isEmpty() ? ext : ad.streetAddress + QStringLiteral(", ") + ext;
            ad.city = oneLine(part(a, 3));
            ad.postalCode = oneLine(part(a, 5));
            const QString whole = ad.postalAddress + ad.streetAddress + ad.city + ad.postalCode;
            if (whole.isEmpty()) continue;
            const bool had = adr.rank >= 0;
            if (adr.offer(p)) {
                c.postalAddress = ad.postalAddress;
                c.streetAddress = ad.streetAddress;
                c.city = ad.city;
                c.postalCode = ad.postalCode;
            }
            if (had) notHeld(QStringLiteral("ADR"));
        } else if (p.name == QLatin1String("ORG")) {
            const QStringList o = components(p.value);
            c.companyName = oneLine(part(o, 0));
            c.department = oneLine(part(o, 1));
        } else if (p.name == QLatin1String("UID")) {
            bool ok = false;
            const qint64 id = v.startsWith(QLatin1String("KV6-")) ? v.mid(4).toLongLong(&ok) : 0;
            c.id = ok ? id : 0;
        } else if (p.name != QLatin1String("VERSION") && p.name != QLatin1String("PRODID") &&
                   p.name != QLatin1String("REV") && p.name != QLatin1String("KIND") &&
                   p.name != QLatin1String("CLASS") && p.name != QLatin1String("SOURCE")) {
            notHeld(p.name);
        }
    }
    if (in) finish();
    if (report) *report = rep;
    return cards;
}
