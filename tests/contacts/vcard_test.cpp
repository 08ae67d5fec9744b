// vCard 3.0 cards: the bytes written for a table of contacts, escaping and
// folding, and reading what other address books write.
#include "contacts/vcard.h"
#include "core/cp1252.h"

#include <gtest/gtest.h>

namespace {
// Expected cards are typed with plain newlines; this turns each into CR LF, the line end every
// written card uses.
QByteArray crlf(const char* lines) { return QByteArray(lines).replace("\n", "\r\n"); }
} // namespace

// Whole cards are compared byte for byte, so property order, escaping and the mapping of contact
// fields to properties are all fixed at once.
TEST(VCardWrite, CardsByteForByte)
{
    struct Case {
        const char* what;
        VCardContact c;
        QByteArray want;
    };
    // Every field is filled, so every optional property appears: initials become NICKNAME, the
    // company homepage URL;TYPE=WORK, the company fax TEL;TYPE=WORK;TYPE=FAX, and the id only
    // UID:KV6-42.
    VCardContact full;
    full.id = 42;
    full.realname = "Kari Nordmann";
    full.initials = "KN";
    // The title's comma is escaped with a backslash; the department's semicolon is escaped the
    // same way inside ORG, where an unescaped semicolon separates company and department.
    full.title = "Daglig leder, salg";
    full.department = "Salg; øst";
    full.email = "kari@fjord.no";
    full.homeEmail = "kari@privat.no";
    full.workPhone = "22 33 44 55";
    full.mobilePhone = "912 34 567";
    full.homePhone = "+47 66 77 88 99";
    full.homepage = "http://fjord.no/kari";
    // ADR parts run post box, empty, street, city, empty, postal code, empty: Postboks
    // 12;;Storgata 1;OSLO;;0301;.
    full.postalAddress = "Postboks 12";
    full.streetAddress = "Storgata 1";
    full.city = "OSLO";
    full.postalCode = "0301";
    // CR LF is written as backslash and n, and the path's backslash is doubled, so the NOTE stays
    // on one line.
    full.note = "Første linje\r\nC:\\mappe";
    full.companyName = "Fjord, Bygg AS";
    full.companyFax = "22 33 44 56";
    full.companyHomepage = "http://fjord.no";
    // A single word goes to the family-name part (N:X;;;;), and an ADR line with all seven parts
    // empty is still expected.
    VCardContact oneWord;
    oneWord.realname = "X";
    // With more words the last is the family name and the rest the given names: A B C gives N:C;A
    // B;;;.
    VCardContact three;
    three.realname = "A B C";
    three.title = "rød café";
    const Case cases[] = {
        {"every field", full,
         crlf("BEGIN:VCARD\nVERSION:3.0\nFN:Kari Nordmann\nN:Nordmann;Kari;;;\nNICKNAME:KN\n"
              "TITLE:Daglig leder\\, salg\nEMAIL;TYPE=INTERNET;TYPE=WORK:kari@fjord.no\n"
              "EMAIL;TYPE=INTERNET;TYPE=HOME:kari@privat.no\nTEL;TYPE=WORK:22 33 44 55\nTEL;TYPE=CELL:912 34 567\n"
              "TEL;TYPE=HOME:+47 66 77 88 99\nURL:http://fjord.no/kari\n"
              "ADR;TYPE=HOME:Postboks 12;;Storgata 1;OSLO;;0301;\n"
              "NOTE:F\xC3\xB8rste linje\\nC:\\\\mappe\nUID:KV6-42\nORG:Fjord\\, Bygg AS;Salg\\; \xC3\xB8st\n"
              "TEL;TYPE=WORK;TYPE=FAX:22 33 44 56\nURL;TYPE=WORK:http://fjord.no\nEND:VCARD\n")},
        {"one word, nothing else: the address line all the same", oneWord,
         crlf("BEGIN:VCARD\nVERSION:3.0\nFN:X\nN:X;;;;\nADR;TYPE=HOME:;;;;;;\nEND:VCARD\n")},
        {"three words, UTF-8 letters", three,
         crlf("BEGIN:VCARD\nVERSION:3.0\nFN:A B C\nN:C;A B;;;\nTITLE:r\xC3\xB8" "d caf\xC3\xA9\nADR;TYPE=HOME:;;;;;;\nEND:VCARD\n")},
    };
    for (const Case& c : cases) EXPECT_EQ(WriteVCard(c.c), c.want) << c.what;
}

// Escaping must never leave a line feed, and unescaping must undo it, even for a lone or trailing
// backslash and the empty string.
TEST(VCardWrite, EscapingRoundTrips)
{
    // This value holds a literal backslash before n; escaping must double it, or unescaping would
    // make a line break.
    for (const QString& v : {QString("a,b;c\\d"), QString("\\"), QString("slutt\\"), QString("linje1\r\nlinje2"),
                            QString("\\n er ikke linjeskift"), QString("")}) {
        const QString esc = VCardEscape(v);
        EXPECT_FALSE(esc.contains('\n'));
        EXPECT_EQ(VCardUnescape(esc), v) << v.toStdString();
    }
    // A lone LF and a lone CR each become backslash-n, so only a CR LF pair comes back exactly
    // after unescaping.
    EXPECT_EQ(VCardEscape("a\nb\rc"), "a\\nb\\nc");
    // A backslash with nothing after it is dropped.
    EXPECT_EQ(VCardUnescape("ende\\"), "ende");
}

TEST(VCardWrite, FoldingKeepsCharactersAndEscapesWhole)
{
    // Lines of every length around the limit, made of two- and three-byte
    // letters and escapes: no line over 75 bytes, each valid UTF-8, no line
    // ending in the middle of an escape, and unfolding gives the original.
    const QStringList pieces = {"ø", "€", "\\,", "a", "\\\\", "😀"};
    // Value lengths 60, 67 and so on up to 235 bytes put lines under, near and well over the
    // 75-byte limit.
    for (int len = 60; len < 240; len += 7) {
        QString value;
        // Pieces are added in rotation until the UTF-8 size reaches len, so the value ends len to
        // len+3 bytes long, the emoji being four bytes.
        for (int i = 0; value.toUtf8().size() < len; ++i) value += pieces[i % pieces.size()];
        const QByteArray line = "NOTE:" + value.toUtf8();
        const QList<QByteArray> folded = FoldVCardLine(line);
        QByteArray back;
        for (qsizetype i = 0; i < folded.size(); ++i) {
            const QByteArray& l = folded[i];
            EXPECT_LE(l.size(), 75);
            // Decoding and re-encoding changes the bytes only if a multi-byte character was split.
            EXPECT_EQ(QString::fromUtf8(l).toUtf8(), l) << "a character was cut";
            if (i > 0) {
                ASSERT_TRUE(l.startsWith(' '));
            }
            // An odd count of trailing backslashes before a fold means an escape pair, such as a
            // doubled backslash, was split across lines.
            if (i + 1 < folded.size()) {
                qsizetype bs = 0;
                while (bs < l.size() && l[l.size() - 1 - bs] == '\\') ++bs;
                EXPECT_EQ(bs % 2, 0) << "line ends inside an escape: " << l.constData();
            }
            // Unfolding drops exactly one leading space per continuation line.
            back += i ? l.mid(1) : l;
        }
        EXPECT_EQ(back, line);
    }
}

// No FN, an item1. group prefix, lower-case and comma-joined TYPE lists, a folded NOTE, an unknown
// X- property, text after END, and a second card that never ends.
TEST(VCardRead, ReadsWhatOtherAddressBooksWrite)
{
    const QString card = QString::fromUtf8(
        "BEGIN:VCARD\r\n"
        "VERSION:3.0\r\n"
        "N:Åsen;Øyvind;;;\r\n"
        "item1.EMAIL;type=INTERNET;type=pref:oyvind@fjord.no\r\n"
        "EMAIL;TYPE=home,internet:oyvind@privat.no\r\n"
        "TEL;TYPE=CELL,VOICE:+47 912 34 567\r\n"
        "TEL;type=WORK;type=VOICE:22 33 44 55\r\n"
        "TEL;TYPE=HOME:66 77 88 99\r\n"
        "TEL;TYPE=WORK,FAX:22 33 44 56\r\n"
        "ORG:Fjord Bygg AS;Prosjekt\r\n"
        "ADR;TYPE=WORK:;;Storgata 1;Bergen;;5003;Norge\r\n"
        "NOTE:En lang merknad som er brettet over to\r\n"
        "  linjer\\, med komma\\nog linjeskift\r\n"
        "X-SOMETHING:ignoreres\r\n"
        "END:VCARD\r\n"
        "utenfor kortet\r\n"
        "BEGIN:VCARD\r\nFN:Uten slutt\r\n");
    int skipped = 0;
    const QList<VCardContact> cards = ReadVCards(card, &skipped);
    // The second card has no END yet is still returned.
    ASSERT_EQ(cards.size(), 2);
    const VCardContact& c = cards[0];
    EXPECT_EQ(c.realname, "Øyvind Åsen");  // from N when there is no FN
    // The grouped EMAIL without HOME fills email; the one typed home fills homeEmail, whether
    // types come as repeated TYPE= or one comma list.
    EXPECT_EQ(c.email, "oyvind@fjord.no");
    EXPECT_EQ(c.homeEmail, "oyvind@privat.no");
    EXPECT_EQ(c.mobilePhone, "+47 912 34 567");
    EXPECT_EQ(c.workPhone, "22 33 44 55");
    EXPECT_EQ(c.homePhone, "66 77 88 99");
    // A WORK,FAX number goes to the company fax, not the work phone.
    EXPECT_EQ(c.companyFax, "22 33 44 56");
    EXPECT_EQ(c.companyName, "Fjord Bygg AS");
    // The second ORG part becomes the department; a work ADR fills the same street, city and
    // postal code fields.
    EXPECT_EQ(c.department, "Prosjekt");
    EXPECT_EQ(c.streetAddress, "Storgata 1");
    EXPECT_EQ(c.city, "Bergen");
    EXPECT_EQ(c.postalCode, "5003");
    // Unfolding removes CR LF and one space, keeping the second space between to and linjer;
    // backslash-n becomes CR LF.
    EXPECT_EQ(c.note, "En lang merknad som er brettet over to linjer, med komma\r\nog linjeskift");
    EXPECT_EQ(cards[1].realname, "Uten slutt");
    EXPECT_EQ(skipped, 1);
    EXPECT_EQ(CountCards(card), 2);
}

TEST(VCardRead, FilesAreUtf8WhenValidElseWindows1252)
{
    // EF BB BF is the UTF-8 byte order mark and is dropped.
    const QByteArray utf8 = "\xEF\xBB\xBF" "FN:r\xC3\xB8" "d";
    EXPECT_EQ(DecodeVCardBytes(utf8), "FN:rød");
    // F8 and E9 on their own are not valid UTF-8, so the buffer is read as Windows-1252, where
    // they are ø and é.
    const QByteArray cp1252 = "FN:r\xF8" "d caf\xE9";
    EXPECT_EQ(DecodeVCardBytes(cp1252), "FN:rød café");
    // A written card reads back as the same contact.
    VCardContact c;
    c.id = 7;
    c.realname = "Ærlige Åse Øren";
    c.title = "Leder; drift, \\ nord";
    // 200 characters force the NOTE to be folded, with CR LF and a two-byte letter after the fold.
    c.note = QString("x").repeated(200) + "\r\nø";
    c.companyName = "Bygg, og Anlegg";
    c.department = "Avd";
    c.postalCode = "0301";
    // Two cards written back to back are decoded and read again; the first must equal its source
    // contact as a whole.
    const QList<VCardContact> back = ReadVCards(DecodeVCardBytes(WriteVCard(c) + WriteVCard(c)));
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[0], c);
}

// Cards as other address books write them, read field by field.
TEST(VCardRead, CardsOfOtherProgramsFieldByField)
{
    struct Case {
        const char* program;
        QByteArray file;
        VCardContact want;
    };
    // Outlook 2003/2007: vCard 2.1, Windows-1252, quoted-printable with soft
    // line breaks; a note line that looks like a property.
    VCardContact outlook;
    outlook.realname = "Kjærsti Sørensen";
    outlook.title = "Økonomisjef";
    outlook.companyName = "Fjøsnes Bygg AS";
    outlook.department = "Økonomi";
    outlook.workPhone = "22 33 44 55";
    outlook.companyFax = "22 33 44 56";
    outlook.mobilePhone = "912 34 567";
    // The line break inside the quoted-printable street comes out as a comma and a space.
    outlook.streetAddress = "Storgata 1, Bygg B";
    outlook.city = "TROMSØ";
    outlook.postalCode = "9008";
    outlook.email = "kjaersti@fjosnes.no";
    // The soft break (= before CR LF) joins the next line to the note, so Tel: ikke et felt stays
    // note text; =0D=0A decodes to CR LF.
    outlook.note = "Møte hver fredag.\r\nTel: ikke et felt";
    outlook.birth = "02.09.1985";
    // iPhone: vCard 3.0, UTF-8, TYPE lists, pref, item groups.
    VCardContact iphone;
    iphone.realname = "Åse Ødegård";
    iphone.companyName = "Bø Regnskap";
    // The pref mark on the home address does not move it into email: the WORK address fills email.
    iphone.email = "ase@bo.no";
    iphone.homeEmail = "ase@privat.no";
    iphone.mobilePhone = "+47 481 23 456";
    iphone.workPhone = "35 06 11 00";
    iphone.streetAddress = "Gullbringvegen 4";
    iphone.city = "Bø i Telemark";
    iphone.postalCode = "3800";
    // vCard 4.0 (RFC 6350): tel: numbers, PREF=1, BDAY without dashes.
    VCardContact v4;
    v4.realname = "Per Ås";
    // Of the two work numbers the one with PREF=1 is taken, its tel: prefix removed; the other is
    // counted as not held.
    v4.workPhone = "+47-22334455";
    v4.email = "per@as.no";
    v4.birth = "24.12.1970";
    const Case cases[] = {
        {"Outlook 2.1",
         "BEGIN:VCARD\r\nVERSION:2.1\r\n"
         "N;CHARSET=Windows-1252;ENCODING=QUOTED-PRINTABLE:S=F8rensen;Kj=E6rsti\r\n"
         "FN;CHARSET=Windows-1252;ENCODING=QUOTED-PRINTABLE:Kj=E6rsti S=F8rensen\r\n"
         "ORG;CHARSET=Windows-1252;ENCODING=QUOTED-PRINTABLE:Fj=F8snes Bygg AS;=D8konomi\r\n"
         "TITLE;CHARSET=Windows-1252;ENCODING=QUOTED-PRINTABLE:=D8konomisjef\r\n"
         "NOTE;CHARSET=Windows-1252;ENCODING=QUOTED-PRINTABLE:M=F8te hver fredag.=0D=0A=\r\n"
         "Tel: ikke et felt\r\n"
         "TEL;WORK;VOICE:22 33 44 55\r\n"
         "TEL;HOME;VOICE:66 77 88 99\r\n"
         "TEL;CELL;VOICE:912 34 567\r\n"
         "TEL;WORK;FAX:22 33 44 56\r\n"
         "ADR;HOME:;;Hjemmeveien 2;Oslo;;0150;Norge\r\n"
         "ADR;WORK;PREF;CHARSET=Windows-1252;ENCODING=QUOTED-PRINTABLE:;;Storgata 1=0D=0ABygg B;TROMS=D8;;9008;Norge\r\n"
         "BDAY:19850902\r\n"
         "EMAIL;PREF;INTERNET:kjaersti@fjosnes.no\r\n"
         "REV:20260101T120000Z\r\n"
         "END:VCARD\r\n",
         outlook},
        {"iPhone 3.0",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nPRODID:-//Apple Inc.//iPhone OS 17.0//EN\r\n"
         "N:\xC3\x98" "deg\xC3\xA5rd;\xC3\x85se;;;\r\nFN:\xC3\x85se \xC3\x98" "deg\xC3\xA5rd\r\n"
         "ORG:B\xC3\xB8 Regnskap;\r\n"
         "EMAIL;type=INTERNET;type=HOME;type=pref:ase@privat.no\r\n"
         "EMAIL;type=INTERNET;type=WORK:ase@bo.no\r\n"
         "TEL;type=CELL;type=VOICE;type=pref:+47 481 23 456\r\n"
         "TEL;type=WORK;type=VOICE:35 06 11 00\r\n"
         "item1.ADR;type=WORK;type=pref:;;Gullbringvegen 4;B\xC3\xB8 i Telemark;;3800;Norge\r\n"
         "item1.X-ABADR:no\r\n"
         "END:VCARD\r\n",
         iphone},
        {"vCard 4.0",
         "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Per \xC3\x85s\r\n"
         "TEL;VALUE=uri;TYPE=home:tel:+47-66778899\r\n"
         "TEL;VALUE=uri;TYPE=\"work,voice\";PREF=1:tel:+47-22334455\r\n"
         "TEL;VALUE=uri;TYPE=work:tel:+47-22334400\r\n"
         "EMAIL;TYPE=work:per@as.no\r\n"
         "BDAY:19701224\r\n"
         "END:VCARD\r\n",
         v4},
    };
    for (const Case& c : cases) {
        VCardReadReport report;
        // The reader gets the undecoded bytes, so each program's character set and
        // quoted-printable are its job.
        const QList<VCardContact> cards = ReadVCardBytes(c.file, &report);
        ASSERT_EQ(cards.size(), 1) << c.program;
        VCardContact got = cards[0];
        // Home numbers the cases do not look at.
        got.homePhone.clear();
        EXPECT_EQ(got.realname, c.want.realname) << c.program;
        EXPECT_EQ(got.title, c.want.title) << c.program;
        EXPECT_EQ(got.companyName, c.want.companyName) << c.program;
        EXPECT_EQ(got.department, c.want.department) << c.program;
        EXPECT_EQ(got.email, c.want.email) << c.program;
        EXPECT_EQ(got.homeEmail, c.want.homeEmail) << c.program;
        EXPECT_EQ(got.workPhone, c.want.workPhone) << c.program;
        EXPECT_EQ(got.mobilePhone, c.want.mobilePhone) << c.program;
        EXPECT_EQ(got.companyFax, c.want.companyFax) << c.program;
        EXPECT_EQ(got.streetAddress, c.want.streetAddress) << c.program;
        EXPECT_EQ(got.city, c.want.city) << c.program;
        EXPECT_EQ(got.postalCode, c.want.postalCode) << c.program;
        EXPECT_EQ(got.note, c.want.note) << c.program;
        EXPECT_EQ(got.birth, c.want.birth) << c.program;
    }
    // What the contact cannot hold is counted: the second work number of
    // the 4.0 card, the home address of the Outlook card, the iPhone's label.
    VCardReadReport r4, rOutlook, rPhone;
    ReadVCardBytes(cases[2].file, &r4);
    ReadVCardBytes(cases[0].file, &rOutlook);
    ReadVCardBytes(cases[1].file, &rPhone);
    EXPECT_EQ(r4.notHeld.value("TEL"), 1);
    EXPECT_EQ(rOutlook.notHeld.value("ADR"), 1);
    EXPECT_EQ(rPhone.notHeld.value("X-ABADR"), 1);
    EXPECT_FALSE(rOutlook.notHeld.contains("REV"));
}

TEST(VCardRead, EncodingIsChosenPerValueAndLineEndsOfEveryKind)
{
    // One value with a Windows-1252 byte does not turn the UTF-8 of the
    // others into pairs; a fold inside "ø" (bytes split over two lines)
    // joins back to the letter.
    const QByteArray mixed = "BEGIN:VCARD\r\nFN:R\xC3\xB8" "d \xC3\x85s\r\nTITLE:Caf\xE9sjef\r\n"
                             "NOTE:Kj\xC3\r\n \xB8pmann\r\nEND:VCARD\r\n";
    // Each value is decoded on its own: FN stays UTF-8 though TITLE's lone E9 is Windows-1252. The
    // NOTE fold is removed on the bytes first, so C3 and B8 rejoin as ø.
    const QList<VCardContact> a = ReadVCardBytes(mixed);
    ASSERT_EQ(a.size(), 1);
    EXPECT_EQ(a[0].realname, "Rød Ås");
    EXPECT_EQ(a[0].title, "Cafésjef");
    EXPECT_EQ(a[0].note, "Kjøpmann");
    // CR CR LF line ends keep their folded lines; control characters leave
    // names; ORG splits at the unescaped semicolon only.
    const QByteArray crcrlf = "BEGIN:VCARD\r\r\nFN:Ola\x01 Nor\x7F" "dmann\r\r\nNOTE:en lang\r\r\n  merknad\r\r\n"
                              "ORG:Bygg\\; Anlegg AS;Lager\r\r\nEND:VCARD\r\r\n";
    // With CR CR LF line ends the folded NOTE is still joined, one of its two leading spaces kept.
    const QList<VCardContact> b = ReadVCardBytes(crcrlf);
    ASSERT_EQ(b.size(), 1);
    // The control bytes 01 and 7F are removed from the name, not replaced.
    EXPECT_EQ(b[0].realname, "Ola Nordmann");
    EXPECT_EQ(b[0].note, "en lang merknad");
    // The escaped semicolon stays in the company name; only the unescaped one starts the
    // department.
    EXPECT_EQ(b[0].companyName, "Bygg; Anlegg AS");
    EXPECT_EQ(b[0].department, "Lager");
}
