/*
 * Parses and checks mail addresses, encodes header text, and uses GMime to build a complete MIME
 * message as CR LF bytes for SMTP. Address text goes through splitList and then ParseAddress,
 * which unquotes the display name and checks the bracketed address with IsValidAddress.
 * FormatAddress and EncodeHeaderText turn values back into header bytes, and setEncodedHeader
 * stores them as raw values. BuildMimeMessage puts it together: GMime is initialised once, then
 * come the headers, a message id from the sender's domain, and either one text part or
 * multipart/mixed with the text and each attachment. GRef wraps the GMime references this code
 * takes, so they are dropped at the end of their scope.
 */
#include "net/mailmessage.h"

#include <QFileInfo>

// GLib's headers have members named "signals", a word Qt defines as a macro.
#pragma push_macro("signals")
#undef signals
#include <gmime/gmime.h>
#pragma pop_macro("signals")

#include <memory>
#include <mutex>

namespace {

// True for an empty string; otherwise every character must lie in 0x20–0x7e.
bool isPrintableAscii(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) return false;
    return true;
}

// Splits at "," and ";" outside double quotes and angle brackets.
QStringList splitList(const QString& text)
{
    QStringList items;
    QString cur;
    bool quoted = false, escaped = false;
    int angle = 0;
    for (QChar c : text) {
        if (escaped) {
            cur += c;
            escaped = false;
            continue;
        }
        if (quoted && c == QLatin1Char('\\')) {
            cur += c;
            escaped = true;
            continue;
        }
        if (c == QLatin1Char('"')) quoted = !quoted;
        else if (!quoted && c == QLatin1Char('<')) ++angle;
        else if (!quoted && c == QLatin1Char('>') && angle > 0) --angle;
        // The quote and bracket state is updated before this test, so a comma inside quotes stays
        // part of the item.
        if (!quoted && angle == 0 && (c == QLatin1Char(',') || c == QLatin1Char(';'))) {
            items << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    items << cur;
    return items;
}

// Trims the name. A quoted name loses its outer quotes, and each backslash drops while the
// character after it is kept: "A \"B\"" becomes A "B". Unquoted text is returned trimmed and
// otherwise unchanged.
QString unquote(QString name)
{
    name = name.trimmed();
    if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"'))) {
        QString out;
        bool esc = false;
        for (qsizetype i = 1; i + 1 < name.size(); ++i) {
            const QChar c = name[i];
            if (!esc && c == QLatin1Char('\\')) {
                esc = true;
                continue;
            }
            out += c;
            esc = false;
        }
        return out;
    }
    return name;
}

} // namespace

bool IsValidAddress(const QString& text)
{
    if (text.isEmpty() || text.size() > 254 || !isPrintableAscii(text)) return false;
    static const QString specials = QStringLiteral(" ()<>[],;:\\\"");
    for (QChar c : text)
        if (specials.contains(c)) return false;
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    if (at <= 0 || at != text.lastIndexOf(QLatin1Char('@'))) return false;
    const QString domain = text.mid(at + 1);
    if (domain.isEmpty()) return false;
    for (const QString& label : domain.split(QLatin1Char('.')))
        if (label.isEmpty()) return false;
    return true;
}

bool ParseAddress(const QString& text, MailAddress& out)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    for (QChar c : t)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
    MailAddress a;
    const qsizetype lt = t.lastIndexOf(QLatin1Char('<'));
    if (lt >= 0) {
        if (!t.endsWith(QLatin1Char('>'))) return false;
        a.address = t.mid(lt + 1, t.size() - lt - 2).trimmed();
        a.name = unquote(t.left(lt));
    } else {
        a.address = t;
    }
    if (!IsValidAddress(a.address)) return false;
    out = a;
    return true;
}

bool ParseAddressList(const QString& text, QList<MailAddress>& out, QString* error)
{
    out.clear();
    QList<MailAddress> list;
    for (const QString& item : splitList(text)) {
        if (item.trimmed().isEmpty()) continue;
        MailAddress a;
        if (!ParseAddress(item, a)) {
            if (error) *error = QStringLiteral("Ugyldig epostadresse: ") + CleanHeaderText(item.trimmed());
            return false;
        }
        list << a;
    }
    if (list.isEmpty()) {
        if (error) *error = QStringLiteral("Ingen mottaker er oppgitt");
        return false;
    }
    out = list;
    return true;
}

// Each control character, DEL and Unicode line or paragraph separator becomes one blank. The
// length is unchanged, and no line break from the text can reach a header.
QString CleanHeaderText(const QString& text)
{
    QString s = text;
    for (QChar& c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QChar(0x2028) || c == QChar(0x2029)) c = QLatin1Char(' ');
    return s;
}

QByteArray EncodeHeaderText(const QString& text)
{
    const QString clean = CleanHeaderText(text);
    if (isPrintableAscii(clean)) {
        // Plain text, folded at blanks into lines of at most 76 characters;
        // a word too long for a line of its own goes as encoded words.
        const QStringList words = clean.split(QLatin1Char(' '));
        // Plain folding is used only if every word has at most 70 characters; a single longer word
        // sends the whole text to the encoded branch.
        bool fits = true;
        for (const QString& w : words) fits = fits && w.size() <= 70;
        if (fits) {
            QByteArray out, line;
            for (qsizetype i = 0; i < words.size(); ++i) {
                const QByteArray w = words[i].toLatin1();
                // Continuation lines begin with the blank before the word, which is what makes
                // them folded header lines.
                if (i == 0) line = w;
                else if (line.size() + 1 + w.size() <= 76) line += ' ' + w;
                else {
                    out += line + "\r\n";
                    line = ' ' + w;
                }
            }
            return out + line;
        }
    }
    // Encoded words of at most 45 bytes of UTF-8 each (60 base64 characters
    // plus the 12 of "=?UTF-8?B?" and "?="), cut only between characters.
    QByteArray out;
    QByteArray chunk;
    auto flush = [&] {
        if (chunk.isEmpty()) return;
        // Each encoded word after the first starts a folded continuation line.
        if (!out.isEmpty()) out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    // A surrogate pair is taken as one character, so its 4 UTF-8 bytes never split across words.
    // For example, ø takes 2 bytes: 22 of them fill 44 bytes, and the 23rd would make 46, so it
    // starts a new word.
    for (qsizetype i = 0; i < clean.size(); ++i) {
        QString one(clean[i]);
        if (clean[i].isHighSurrogate() && i + 1 < clean.size() && clean[i + 1].isLowSurrogate()) one += clean[++i];
        const QByteArray bytes = one.toUtf8();
        if (chunk.size() + bytes.size() > 45) flush();
        chunk += bytes;
    }
    flush();
    return out;
}

// An empty name gives the bare address. A printable ASCII name is always quoted, with backslash
// and quote escaped, so Ola "O" becomes "Ola \"O\"" <addr>. Any other name goes as encoded words.
QByteArray FormatAddress(const MailAddress& a)
{
    const QByteArray addr = CleanHeaderText(a.address).toLatin1();
    const QString name = CleanHeaderText(a.name).trimmed();
    if (name.isEmpty()) return addr;
    QByteArray shown;
    if (isPrintableAscii(name)) {
        QString q = name;
        q.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        shown = '"' + q.toLatin1() + '"';
    } else {
        shown = EncodeHeaderText(name);
    }
    return shown + " <" + addr + ">";
}

// The extension is lowercased, so Rapport.PDF maps to application/pdf. An unknown or missing
// extension gives application/octet-stream.
QByteArray MimeTypeOf(const QString& fileName)
{
    const QString ext = QFileInfo(fileName).suffix().toLower();
    static const QHash<QString, QByteArray> types = {
        {"pdf", "application/pdf"}, {"txt", "text/plain"},        {"csv", "text/csv"},
        {"htm", "text/html"},       {"html", "text/html"},        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},     {"png", "image/png"},         {"gif", "image/gif"},
        {"vcf", "text/vcard"},      {"zip", "application/zip"},   {"xml", "application/xml"},
        {"doc", "application/msword"}, {"xls", "application/vnd.ms-excel"},
    };
    return types.value(ext, "application/octet-stream");
}

namespace {

// GMime is set up once for the whole process, whichever thread sends first.
void initGMime()
{
    // call_once runs g_mime_init a single time even when threads arrive here together.
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

// Owns one reference to a GMime object.
struct Unref {
    void operator()(gpointer p) const { g_object_unref(p); }
};
template <class T>
using GRef = std::unique_ptr<T, Unref>;

// A header whose value is already encoded and folded. GMime would encode
// From, To and Subject itself, but it writes a long run of non-ASCII letters
// as one encoded word of more than the 75 characters mail readers accept,
// so these go as EncodeHeaderText and FormatAddress make them.
void setEncodedHeader(GMimeObject* o, const char* name, const QByteArray& value)
{
    // The header is first set with an empty value so that it exists in the header list and can be
    // fetched; its raw value is replaced afterwards.
    g_mime_object_set_header(o, name, "", nullptr);
    GMimeHeader* h = g_mime_header_list_get_header(g_mime_object_get_header_list(o), name);
    // GMime keeps a raw value with its leading blank and LF line ends; the
    // writer turns them into CR LF.
    QByteArray raw = ' ' + value + '\n';
    // The value " a,\r\n b" is stored as " a,\n b\n", with a leading blank and LF endings.
    raw.replace("\r\n", "\n");
    g_mime_header_set_raw_value(h, raw.constData());
}

void setContent(GMimePart* part, const QByteArray& data)
{
    // The content is wrapped unencoded, and the part's transfer encoding is then set to base64, so
    // text and attachments alike go out as base64.
    GRef<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(data.constData(), size_t(data.size())));
    GRef<GMimeDataWrapper> content(g_mime_data_wrapper_new_with_stream(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(part, content.get());
    g_mime_part_set_content_encoding(part, GMIME_CONTENT_ENCODING_BASE64);
}

// Line ends of the body made CR LF.
QByteArray crlfText(const QString& text)
{
    // The order matters. CR LF first becomes LF, then any lone CR becomes LF, and only then does
    // every LF become CR LF. So "a\r\nb\rc" ends as "a\r\nb\r\nc", with no doubled CR.
    QByteArray b = text.toUtf8();
    b.replace("\r\n", "\n");
    b.replace('\r', '\n');
    b.replace("\n", "\r\n");
    return b;
}

GRef<GMimeObject> textPart(const QString& body)
{
    GMimeTextPart* text = g_mime_text_part_new_with_subtype("plain");
    g_mime_text_part_set_charset(text, "UTF-8");
    setContent(GMIME_PART(text), crlfText(body));
    return GRef<GMimeObject>(GMIME_OBJECT(text));
}

GRef<GMimeObject> attachmentPart(const MailAttachment& a)
{
    GMimePart* part = g_mime_part_new();
    GMimeObject* o = GMIME_OBJECT(part);
    // An attachment's own MIME type wins over the one guessed from its file name.
    const QByteArray type = a.mimeType.isEmpty() ? MimeTypeOf(a.fileName) : a.mimeType;
    GRef<GMimeContentType> ct(g_mime_content_type_parse(nullptr, type.constData()));
    g_mime_object_set_content_type(o, ct.get());
    setContent(part, a.data);
    // The filename and name parameters can be given a charset only after this call sets the file
    // name; each one is changed only if it is present.
    g_mime_part_set_filename(part, CleanHeaderText(a.fileName).toUtf8().constData());
    // A non-ASCII name goes as UTF-8 rather than the narrowest character
    // set GMime would pick for it, like every other header of the message.
    if (GMimeParam* p = g_mime_param_list_get_parameter(
            g_mime_content_disposition_get_parameters(g_mime_object_get_content_disposition(o)), "filename"))
        g_mime_param_set_charset(p, "UTF-8");
    if (GMimeParam* p = g_mime_param_list_get_parameter(g_mime_content_type_get_parameters(g_mime_object_get_content_type(o)), "name"))
        g_mime_param_set_charset(p, "UTF-8");
    return GRef<GMimeObject>(o);
}

// An invalid date sets nothing. Otherwise the instant is taken in UTC and moved to a fixed zone at
// the QDateTime's offset, so an offsetFromUtc of 3600 shows as +0100.
void setDate(GMimeMessage* msg, const QDateTime& date)
{
    if (!date.isValid()) return;
    GDateTime* utc = g_date_time_new_from_unix_utc(date.toSecsSinceEpoch());
    GTimeZone* zone = g_time_zone_new_offset(date.offsetFromUtc());
    GDateTime* local = utc ? g_date_time_to_timezone(utc, zone) : nullptr;
    if (local) g_mime_message_set_date(msg, local);
    if (local) g_date_time_unref(local);
    if (utc) g_date_time_unref(utc);
    g_time_zone_unref(zone);
}

} // namespace

// From is always set, even for an empty sender. Recipients are joined with ",\r\n ", one per
// folded line. Subject is set only when it is not empty. The message id uses the sender's domain
// when the address is valid, and the fixed domain otherwise.
QByteArray BuildMimeMessage(const MailMessage& m, const QDateTime& date, QByteArray boundary)
{
    initGMime();
    GRef<GMimeMessage> msg(g_mime_message_new(TRUE));
    GMimeObject* o = GMIME_OBJECT(msg.get());
    setDate(msg.get(), date);
    setEncodedHeader(o, "From", FormatAddress(m.from));
    QByteArrayList to;
    for (const MailAddress& a : m.to) to << FormatAddress(a);
    setEncodedHeader(o, "To", to.join(",\r\n "));
    if (!m.subject.isEmpty()) setEncodedHeader(o, "Subject", EncodeHeaderText(m.subject));
    const QByteArray domain = IsValidAddress(m.from.address)
                                  ? m.from.address.mid(m.from.address.indexOf(QLatin1Char('@')) + 1).toLatin1()
                                  : QByteArray("kvarnel");
    char* id = g_mime_utils_generate_message_id(domain.constData());
    g_mime_message_set_message_id(msg.get(), id);
    g_free(id);

    // With no attachments the single text part is the whole body; otherwise the text comes first
    // and the attachments follow in list order.
    if (m.attachments.isEmpty()) {
        g_mime_message_set_mime_part(msg.get(), textPart(m.body).get());
    } else {
        // GMime makes a boundary of its own when none is given.
        GRef<GMimeMultipart> mixed(g_mime_multipart_new_with_subtype("mixed"));
        if (!boundary.isEmpty()) g_mime_multipart_set_boundary(mixed.get(), boundary.constData());
        g_mime_multipart_add(mixed.get(), textPart(m.body).get());
        for (const MailAttachment& a : m.attachments) g_mime_multipart_add(mixed.get(), attachmentPart(a).get());
        g_mime_message_set_mime_part(msg.get(), GMIME_OBJECT(mixed.get()));
    }

    // CR LF throughout: the message goes to SMTP as it is.
    std::unique_ptr<GMimeFormatOptions, decltype(&g_mime_format_options_free)> format(g_mime_format_options_new(),
                                                                                         &g_mime_format_options_free);
    // The DOS newline format writes CR LF, matching the CR LF already in the bodies and turning
    // the LF of the raw headers into CR LF.
    g_mime_format_options_set_newline_format(format.get(), GMIME_NEWLINE_FORMAT_DOS);
    GRef<GMimeStream> out(g_mime_stream_mem_new());
    g_mime_object_write_to_stream(o, format.get(), out.get());
    const GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out.get()));
    // The bytes are copied out while the memory stream still holds them, before the stream's
    // reference is dropped.
    return QByteArray(reinterpret_cast<const char*>(bytes->data), qsizetype(bytes->len));
}
