// Mail messages: typed address lists, safe headers, the MIME form, and
// sending to a real SMTP server on loopback (aiosmtpd) with and without
// STARTTLS and AUTH.
#include "loopback.h"

#include "core/session.h"
#include "core/textfil.h"
#include "net/mailmessage.h"
#include "net/smtp.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTimeZone>

// Every case must parse fully, and the result must equal the wanted list in order, name and
// address alike. The cases show the accepted forms: a comma or semicolon between entries, a
// trailing separator, blanks around entries, a quoted name that holds a comma or backslash-escaped
// quotes, and a name with non-ASCII letters.
TEST(AddressList, ReadsTypedLists)
{
    struct Case {
        QString text;
        QList<MailAddress> want;
    };
    const QList<Case> cases = {
        {"ola@firma.no", {{"", "ola@firma.no"}}},
        {" ola@firma.no , kari@firma.no ", {{"", "ola@firma.no"}, {"", "kari@firma.no"}}},
        {"ola@firma.no; kari@firma.no;", {{"", "ola@firma.no"}, {"", "kari@firma.no"}}},
        {"Ola Nordmann <ola@firma.no>", {{"Ola Nordmann", "ola@firma.no"}}},
        {"\"Nordmann, Ola\" <ola@firma.no>, kari@firma.no", {{"Nordmann, Ola", "ola@firma.no"}, {"", "kari@firma.no"}}},
        {"\"Sa \\\"hei\\\"\" <a@b.no>", {{"Sa \"hei\"", "a@b.no"}}},
        {"Øyvind Åsen <oyvind@fjord.no>", {{"Øyvind Åsen", "oyvind@fjord.no"}}},
    };
    // On failure the message shows both the typed text and the error text, so one failing case can
    // be told from the others.
    for (const Case& c : cases) {
        QList<MailAddress> got;
        QString err;
        EXPECT_TRUE(ParseAddressList(c.text, got, &err)) << c.text.toStdString() << err.toStdString();
        EXPECT_EQ(got, c.want) << c.text.toStdString();
    }
}

TEST(AddressList, RejectsWhatIsNotAnAddress)
{
    for (const QString& bad : QStringList{"", " , ;", "ola", "ola@", "@firma.no", "ola@@firma.no", "ola@firma..no", "ola nordmann@firma.no",
                              "ola@firma.no>", "Ola <ola@firma.no", "ola@firma.no\r\nBcc: x@y.no", "ø@firma.no",
                              "a@b.no, c"}) {
        QList<MailAddress> got;
        QString err;
        EXPECT_FALSE(ParseAddressList(bad, got, &err)) << bad.toStdString();
        // A rejected list leaves got empty rather than holding the entries read before the bad
        // one, and the error is one line of text.
        EXPECT_TRUE(got.isEmpty());
        EXPECT_FALSE(err.isEmpty());
        EXPECT_FALSE(err.contains('\n'));
    }
}

TEST(MailHeaders, LineBreaksNeverReachAHeaderAndNonAsciiIsEncoded)
{
    EXPECT_EQ(EncodeHeaderText("Ordre 1007"), "Ordre 1007");
    // CR and LF each become a blank, so "Hei\r\nBcc:" comes out as "Hei  Bcc:" with two blanks,
    // and no new header line can start.
    EXPECT_EQ(EncodeHeaderText("Hei\r\nBcc: evil@x.no"), "Hei  Bcc: evil@x.no");
    // A long plain subject is folded at blanks; unfolding gives it back.
    const QString words = QString("Ordrebekreftelse 1007 ").repeated(8).trimmed();
    // The subject is 8 copies of a 22-character phrase, trimmed to 175 characters, so it must
    // fold. Splitting on LF leaves the CR on each line, so 77 allows 76 characters plus CR.
    // Removing every CR LF gives back the text, which shows that folding only inserts a CR LF
    // before a blank that is already there.
    const QByteArray folded = EncodeHeaderText(words);
    for (const QByteArray& l : folded.split('\n')) EXPECT_LE(l.size(), 77);
    EXPECT_EQ(QString::fromLatin1(QByteArray(folded).replace("\r\n", "")), words);
    // Non-ASCII text becomes one base64 encoded word in UTF-8 when it is short enough.
    EXPECT_EQ(EncodeHeaderText("Blåbær"), "=?UTF-8?B?" + QString("Blåbær").toUtf8().toBase64() + "?=");

    // A long subject of two-byte letters: every word at most 75 characters,
    // each decodes on its own to whole characters, together to the text.
    const QString long_ = QString("æøå").repeated(40) + "€😀";
    const QByteArray enc = EncodeHeaderText(long_);
    QString back;
    for (const QByteArray& w : enc.split('\n')) {
        const QByteArray word = w.trimmed();
        ASSERT_LE(word.size(), 75);
        ASSERT_TRUE(word.startsWith("=?UTF-8?B?") && word.endsWith("?=")) << word.constData();
        // This strips the "=?UTF-8?B?" prefix (10 characters) and the "?=" suffix (2 characters),
        // leaving only the base64 text.
        const QByteArray raw = QByteArray::fromBase64(word.mid(10, word.size() - 12));
        const QString part = QString::fromUtf8(raw);
        // If a word cut a multi-byte sequence, fromUtf8 would replace the broken bytes, and
        // encoding the result again would no longer equal raw.
        EXPECT_EQ(part.toUtf8(), raw) << "a word splits a character";
        back += part;
    }
    EXPECT_EQ(back, long_);

    // A bare address prints alone. A name with a comma or quotes is quoted, with each inner quote
    // backslash-escaped. A non-ASCII name becomes an encoded word before the angle-bracketed
    // address.
    EXPECT_EQ(FormatAddress({"", "a@b.no"}), "a@b.no");
    EXPECT_EQ(FormatAddress({"Nordmann, \"Ola\"", "a@b.no"}), "\"Nordmann, \\\"Ola\\\"\" <a@b.no>");
    EXPECT_EQ(FormatAddress({"Åse", "a@b.no"}), "=?UTF-8?B?" + QString("Åse").toUtf8().toBase64() + "?= <a@b.no>");
}

TEST(MailMime, AttachmentsAreBase64PartsInLinesOf76)
{
    MailMessage m;
    m.from = {"Kvarnel AS", "post@kvarnel.no"};
    m.to = {{"", "kunde@firma.no"}};
    m.subject = "Faktura 5005";
    m.body = "Hei\nVedlagt faktura.";
    QByteArray pdf;
    // char(i * 7) wraps, so the 1000 bytes span every byte value. Their base64 is 1336 characters,
    // which makes 17 full lines of 76 and a last line of 44.
    for (int i = 0; i < 1000; ++i) pdf += char(i * 7);
    m.attachments = {{"F5005.PDF", pdf, {}}};
    // A fixed time with a +1 hour offset and a fixed boundary make the Date header and the
    // delimiters predictable.
    const QByteArray msg = BuildMimeMessage(m, QDateTime(QDate(2026, 12, 10), QTime(15, 0), QTimeZone(3600)), "BOUNDARY");
    EXPECT_TRUE(msg.contains("Date: Thu, 10 Dec 2026 15:00:00 +0100\r\n"));
    // Parameters quoted or not, as the writer likes.
    EXPECT_TRUE(QString::fromLatin1(msg).contains(QRegularExpression("\r\nContent-Type: multipart/mixed; boundary=\"?BOUNDARY\"?\r\n")));
    EXPECT_TRUE(QString::fromLatin1(msg).contains(QRegularExpression("\r\nContent-Type: application/pdf; name=\"?F5005.PDF\"?\r\n")));
    EXPECT_TRUE(QString::fromLatin1(msg).contains(QRegularExpression("\r\nContent-Disposition: attachment; filename=\"?F5005.PDF\"?\r\n")));
    // The last part is the attachment in base64 lines of 76, then the end.
    QByteArray lines;
    const QByteArray b64 = pdf.toBase64();
    for (qsizetype i = 0; i < b64.size(); i += 76) lines += b64.mid(i, 76) + "\r\n";
    // The attachment's base64 follows the blank line that ends the part's own headers. Searching
    // for the blank line plus the exact lines finds where the encoded data starts.
    const qsizetype at = msg.indexOf("\r\n\r\n" + lines);
    ASSERT_GT(at, 0) << msg.constData();
    // Skips the 4 bytes of the blank line and the encoded lines. Only the closing delimiter may
    // remain, with or without one extra CR LF before it.
    const QByteArray after = msg.mid(at + 4 + lines.size());
    EXPECT_TRUE(after == "--BOUNDARY--\r\n" || after == "\r\n--BOUNDARY--\r\n") << after.constData();
    // Splitting on LF keeps the CR, so 78 means 77 characters plus CR. The empty piece after the
    // final LF is the only line allowed without a CR.
    for (const QByteArray& line : msg.split('\n')) {
        EXPECT_LE(line.size(), 78);
        EXPECT_TRUE(line.isEmpty() || line.endsWith('\r')) << "bare LF";
    }
}

TEST(MailMime, WhateverIsTypedEveryLineKeepsTheLimits)
{
    // Subject, names and file names as users type them: long runs of
    // non-ASCII letters or emoji, line breaks that would start a header of
    // their own, words longer than a line.
    struct Case {
        QString subject, name, fileName;
        bool attachment;
    };
    const QString norsk = QString("æøå").repeated(40) + "€😀";
    const QList<Case> cases = {
        {norsk, norsk, norsk + ".pdf", true},
        {QString("😀").repeated(40), QString("😀").repeated(30) + " Åsen", QString("😀").repeated(40), true},
        {"Hei\r\nBcc: evil@x.no", "Ola\r\nBcc: evil@x.no", "a\r\nBcc: evil@x.no.pdf", true},
        {"Hei\nBcc: evil@x.no æ", "Åse\rBcc: evil@x.no", "æ\nBcc: evil@x.no", true},
        {QString("x").repeated(300), QString("y").repeated(200), QString("a").repeated(300) + ".pdf", true},
        {norsk + "\r\nBcc: evil@x.no", norsk, {}, false},
    };
    // Matches any RFC 2047 encoded word, of either B or Q encoding, so the 75-character limit is
    // checked however the writer chose to encode.
    static const QRegularExpression encodedWord("=\\?[^?\\s]+\\?[BbQq]\\?[^?\\s]*\\?=");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subject.left(20).toStdString());
        MailMessage m;
        m.from = {c.name, "post@kvarnel.no"};
        m.to = {{c.name, "kunde@firma.no"}, {"", "kari@firma.no"}};
        m.subject = c.subject;
        m.body = "Hei\n" + c.subject;
        if (c.attachment) m.attachments = {{c.fileName, "data", {}}};
        // No boundary is given here, so the test does not depend on it and only checks line
        // structure.
        const QByteArray msg = BuildMimeMessage(m, QDateTime::currentDateTime());
        ASSERT_TRUE(msg.endsWith("\r\n"));
        const qsizetype headerEnd = msg.indexOf("\r\n\r\n");
        ASSERT_GT(headerEnd, 0);
        // chopped(2) drops the final CR LF, so every piece but the last must still end in CR, and
        // the last piece is a complete line without one.
        const QByteArrayList lines = msg.chopped(2).split('\n');
        int headerLines = 0;
        bool inHeader = true;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QByteArray l = i + 1 < lines.size() ? lines[i].chopped(1) : lines[i];
            ASSERT_TRUE(i + 1 == lines.size() || lines[i].endsWith('\r')) << "bare LF: " << lines[i].constData();
            EXPECT_FALSE(l.contains('\r')) << "bare CR: " << l.constData();
            EXPECT_LE(l.size(), 998);
            // The check runs over every line of the message, the body included, and the body
            // repeats the subject with its typed line breaks.
            EXPECT_FALSE(l.startsWith("Bcc:")) << "a typed line break started a header";
            for (auto it = encodedWord.globalMatch(QString::fromLatin1(l)); it.hasNext();)
                EXPECT_LE(it.next().capturedLength(), 75) << l.constData();
            // Only lines before the first empty line count as the top-level header. Part headers
            // later in the message are not checked by the colon rule below.
            if (l.isEmpty()) inHeader = false;  // the message's own header ends
            if (inHeader) {
                ++headerLines;
                // A header line either continues a folded field, starting with a blank or a tab,
                // or holds a field name followed by a colon.
                EXPECT_TRUE(l.startsWith(' ') || l.startsWith('\t') || l.contains(':')) << l.constData();
            }
        }
        EXPECT_GT(headerLines, 0);
        // Without attachments the message is a single UTF-8 text/plain part rather than multipart.
        if (!c.attachment) {
            EXPECT_TRUE(msg.left(headerEnd).contains("Content-Type: text/plain; charset=UTF-8\r\n"));
        }
    }
}

namespace {

// Each test gets a fresh temporary directory. Its "out" subdirectory is handed to the loopback
// server script, and ReceivedMail reads back from the same place, as JSON, what that server
// received.
class SmtpTest : public ::testing::Test {
protected:
    ScopedSession session_;  // no one logged in
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        out_ = dir_.path() + "/out";
        QDir().mkpath(out_);
        // The log is collected in LogStrings, cleared for each test, so log checks see only this
        // test's sends. TearDown switches the collection off again.
        LogToFile = true;
        LogStrings.clear();
        // The user name appears uppercased in the log, as the access line checked in
        // PlainServerWithoutLogin shows.
        qputenv("USER", "testuser");
    }
    void TearDown() override { LogToFile = false; }
    // The body has CR LF line breaks and a line holding only a dot, which must reach the server
    // unchanged. Each call appends 300000 patterned bytes to pdf_, which expectDelivered compares
    // against.
    MailMessage message()
    {
        MailMessage m;
        m.from = {"Kvarnel Demo", "demo@kvarnel.no"};
        m.to = {{"", "kunde@firma.no"}, {"Kari Åsen", "kari@firma.no"}};
        m.subject = "Faktura 5005 – blåbær";
        m.body = "Hei,\r\nvedlagt er fakturaen.\r\n.\r\nEn linje med bare punktum over.";
        for (int i = 0; i < 300000; ++i) pdf_ += char((i * 131) ^ (i >> 8));
        m.attachments = {{"F5005.PDF", pdf_, {}}};
        return m;
    }
    // Checks the envelope sender and recipients, whether the server saw TLS and AUTH, and the
    // decoded From, To, Subject and body. It also requires an empty defects list from the server's
    // parse, and that the one attachment comes back byte for byte as pdf_.
    void expectDelivered(const QJsonObject& r, bool tls, bool auth)
    {
        ASSERT_FALSE(r.isEmpty()) << "nothing received";
        EXPECT_EQ(r["mail_from"].toString(), "demo@kvarnel.no");
        EXPECT_EQ(r["rcpt_tos"].toArray().size(), 2);
        EXPECT_EQ(r["rcpt_tos"].toArray()[1].toString(), "kari@firma.no");
        EXPECT_EQ(r["tls"].toBool(), tls);
        EXPECT_EQ(r["auth"].toBool(), auth);
        EXPECT_EQ(r["subject"].toString(), "Faktura 5005 – blåbær");
        EXPECT_EQ(r["from"].toString(), "Kvarnel Demo <demo@kvarnel.no>");
        EXPECT_TRUE(r["to"].toString().contains("Kari Åsen <kari@firma.no>")) << r["to"].toString().toStdString();
        EXPECT_EQ(r["body"].toString(), "Hei,\r\nvedlagt er fakturaen.\r\n.\r\nEn linje med bare punktum over.");
        EXPECT_TRUE(r["defects"].toArray().isEmpty());
        const QJsonArray atts = r["attachments"].toArray();
        ASSERT_EQ(atts.size(), 1);
        EXPECT_EQ(atts[0]["filename"].toString(), "F5005.PDF");
        EXPECT_EQ(atts[0]["content_type"].toString(), "application/pdf");
        EXPECT_EQ(atts[0]["cte"].toString(), "base64");
        // The server hands the attachment back as hex, so it is decoded before comparing.
        EXPECT_TRUE(QByteArray::fromHex(atts[0]["data"].toString().toLatin1()) == pdf_) << "attachment differs";
    }
    QTemporaryDir dir_;
    QString out_;
    QByteArray pdf_;
};

} // namespace

TEST_F(SmtpTest, PlainServerWithoutLogin)
{
    LoopbackServer srv("smtpserver.py", {out_});
    ASSERT_GT(srv.port(), 0);
    SmtpSettings s;
    s.host = "127.0.0.1";
    s.port = srv.port();
    s.log = true;
    const SmtpResult r = SmtpSend(s, message());
    ASSERT_TRUE(r.ok) << r.error.toStdString() << " " << r.detail.toStdString();
    expectDelivered(ReceivedMail(out_), false, false);
    const QString log = LogStrings.join('\n');
    // The log must show each step of the send: access for the user, the envelope, the connect, the
    // sent message and the disconnect.
    for (const char* step : {"SMTP: TESTUSER tillates tilgang", "SMTP: fra demo@kvarnel.no til kunde@firma.no, kari@firma.no via 127.0.0.1",
                             "SMTP: tilkoblet 127.0.0.1", "SMTP: melding sendt", "SMTP: koblet fra 127.0.0.1"})
        EXPECT_TRUE(log.contains(step)) << step;
    // The connect line must come before the sent line.
    EXPECT_LT(log.indexOf("tilkoblet"), log.indexOf("melding sendt"));
}

TEST_F(SmtpTest, NamesSubjectAndFileNamesReadBackAsTyped)
{
    LoopbackServer srv("smtpserver.py", {out_});
    ASSERT_GT(srv.port(), 0);
    SmtpSettings s;
    s.host = "127.0.0.1";
    s.port = srv.port();
    MailMessage m = message();
    const QString emoji = QString("😀").repeated(30) + " Åsen";
    m.subject = QString("æøå").repeated(40) + "€😀";
    // The second recipient's name carries a CR LF. It must come back as a quoted name with two
    // blanks, with no Bcc header and still only two envelope recipients.
    m.to = {{emoji, "kari@firma.no"}, {"Ola\r\nBcc: evil@x.no", "ola@firma.no"}};
    // These two are added to the attachment from message(), giving three parts. Atts[1] has
    // non-ASCII letters and a comma in its name; atts[2] has a name far longer than one header
    // line.
    m.attachments << MailAttachment{"Blåbærsyltetøy – ordre 1007, «æøå».PDF", "%PDF", {}}
                  << MailAttachment{QString("a").repeated(200) + ".txt", "tekst", {}};
    const SmtpResult r = SmtpSend(s, m);
    ASSERT_TRUE(r.ok) << r.error.toStdString() << " " << r.detail.toStdString();
    const QJsonObject got = ReceivedMail(out_);
    ASSERT_FALSE(got.isEmpty());
    EXPECT_TRUE(got["defects"].toArray().isEmpty());
    EXPECT_EQ(got["subject"].toString(), m.subject);
    // A name too long for one encoded word is several, read back as one.
    EXPECT_TRUE(got["to_rfc2047"].toString().startsWith(emoji + " <kari@firma.no>,")) << got["to_rfc2047"].toString().toStdString();
    EXPECT_TRUE(got["to"].toString().endsWith(", \"Ola  Bcc: evil@x.no\" <ola@firma.no>")) << got["to"].toString().toStdString();
    EXPECT_FALSE(got["headers"].toArray().contains("Bcc"));
    EXPECT_EQ(got["rcpt_tos"].toArray().size(), 2);
    const QJsonArray atts = got["attachments"].toArray();
    ASSERT_EQ(atts.size(), 3);
    EXPECT_EQ(atts[1]["filename"].toString(), "Blåbærsyltetøy – ordre 1007, «æøå».PDF");
    EXPECT_EQ(atts[1]["content_type"].toString(), "application/pdf");
    EXPECT_EQ(QByteArray::fromHex(atts[1]["data"].toString().toLatin1()), "%PDF");
    EXPECT_EQ(atts[2]["filename"].toString(), QString("a").repeated(200) + ".txt");
    EXPECT_EQ(atts[2]["content_type"].toString(), "text/plain");
}

// The server runs with a self-signed certificate and requires AUTH with a non-ASCII password.
// Setting caFile to that certificate is what lets the client accept it.
TEST_F(SmtpTest, StartTlsAndLoginAndTheirFailures)
{
    QString cert, key;
    ASSERT_TRUE(MakeSelfSignedCert(dir_.path(), cert, key));
    LoopbackServer srv("smtpserver.py", {out_, "--tls", cert, key, "--auth", "ola", "hemmelig æ"});
    ASSERT_GT(srv.port(), 0);
    SmtpSettings s;
    s.host = "127.0.0.1";
    s.port = srv.port();
    s.caFile = cert;
    s.user = "ola";
    s.password = "hemmelig æ";
    SmtpResult r = SmtpSend(s, message());
    ASSERT_TRUE(r.ok) << r.error.toStdString() << " " << r.detail.toStdString();
    QJsonObject got = ReceivedMail(out_);
    expectDelivered(got, true, true);
    EXPECT_EQ(got["login"].toString(), "ola");

    // A wrong password is refused and said so.
    s.password = "feil";
    // A refused login fails the send with a fixed message and also writes the "cannot send" line
    // to the log.
    r = SmtpSend(s, message());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "Epostserveren avviste brukernavn eller passord");
    EXPECT_TRUE(LogStrings.join('\n').contains("SMTP: Kan ikke sende melding til 127.0.0.1"));

    // A certificate nobody vouches for is not trusted.
    s.password = "hemmelig æ";
    // Without caFile the self-signed certificate cannot be verified, so the send fails on the
    // encrypted connection.
    s.caFile.clear();
    r = SmtpSend(s, message());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.startsWith("Den krypterte forbindelsen")) << r.error.toStdString();
}

TEST_F(SmtpTest, PasswordIsNeverSentWithoutEncryption)
{
    // A server without STARTTLS: with a user name nothing is sent.
    LoopbackServer srv("smtpserver.py", {out_});
    ASSERT_GT(srv.port(), 0);
    SmtpSettings s;
    s.host = "127.0.0.1";
    s.port = srv.port();
    s.user = "ola";
    s.password = "hemmelig";
    // With a user name set and no STARTTLS offered, the send fails and the server receives no mail
    // at all, so the password never goes over a plain connection.
    const SmtpResult r = SmtpSend(s, message());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("tilbyr ikke kryptert forbindelse")) << r.error.toStdString();
    EXPECT_TRUE(ReceivedMail(out_, 1, 0).isEmpty());
}

TEST_F(SmtpTest, UnreachableServerAndBadInputAreReported)
{
    SmtpSettings s;
    s.host = "127.0.0.1";
    s.port = 1;  // nothing listens there
    // Port 1 refuses the connection. The timeout bounds the wait if it does not.
    s.connectTimeout = 5;
    SmtpResult r = SmtpSend(s, message());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "Kan ikke koble til: 127.0.0.1:1");

    // A host with "/" and "@" is refused as an invalid server name. An empty host fails too.
    s.host = "evil.no/x@y";
    r = SmtpSend(s, message());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.startsWith("Ugyldig navn på epostserveren"));

    s.host.clear();
    EXPECT_FALSE(SmtpSend(s, message()).ok);

    s.host = "127.0.0.1";
    MailMessage m = message();
    // An empty sender address fails the send with an error about that address.
    m.from.address.clear();
    r = SmtpSend(s, m);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.startsWith("Avsenderadressen"));
}
