// vCard files and bulk formatting on a real database.
#include "data/rules_fixture.h"

#include "contacts/contactformat.h"
#include "contacts/contactio.h"
#include "contacts/postnummer.h"
#include "core/cp1252.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

// Fixture on top of RulesTest that seeds two companies and three contacts, each chosen to exercise
// an escaping, matching or formatting rule, plus a temporary directory for the vCard and register
// files the tests write.
class ContactDbTest : public RulesTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so the company and contact tables exist before the inserts
        // below.
        RulesTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Company 1 has a lowercase city under postal code 5003, so the register lookup has
        // something to change. Company 2 has a hyphenated phone number and a city but no postal
        // code.
        sql("INSERT INTO company (id, companyname, telefax, homepage, phone, postalcode, city) VALUES "
            "(1, 'Fjord Bygg AS', '22 33 44 56', 'http://fjord.no', '22334455', '5003', 'bergen'),"
            "(2, 'Annet Firma', '', '', '12-34-56-78', '', 'Sted')");
        // Contact 10 has a comma in its title and CR LF in its note. Contact 11 is all uppercase,
        // has a hyphenated mobile number and no company (0). Contact 12's title holds a semicolon
        // and a backslash; the SQL literal's doubled backslash is stored as the single one the
        // later checks expect.
        sql("INSERT INTO contact (id, realname, title, email, mobilephone, companyid, object_text, postalcode, city) VALUES "
            "(10, 'Kari Nordmann', 'Daglig leder, salg', 'kari@fjord.no', '91234567', 1, 'Første\r\nandre', '0301', ''),"
            "(11, 'ØYVIND ÅSEN', '', '', '912-34-567', 0, NULL, '', ''),"
            "(12, 'Per på Bruket', 'Sjef; \\\\ alt', '', '', 2, NULL, '', '')");
    }
    // Puts the WHERE clause into the session and reruns the contact select, so dm.ContactQuery
    // holds exactly those rows. The formatting test passes an empty clause and expects rows 10 and
    // 11 to be reached.
    void selectContacts(const QString& where)
    {
        CurrentSession().Contact_WHERE = where;
        dm.ContactSQLSelect();
        ASSERT_TRUE(dm.ContactQuery.isOpen());
    }
    // The file as python3-vobject reads it: per card FN, N, ORG, TITLE, NOTE.
    QJsonArray readByVobject(const QString& file)
    {
        QProcess p;
        p.start("/usr/bin/python3",
                {"-c",
                 "import sys, json, vobject\n"
                 "out = []\n"
                 "for c in vobject.readComponents(open(sys.argv[1], encoding='utf-8').read()):\n"
                 "    d = {'fn': c.fn.value, 'n': [c.n.value.family, c.n.value.given]}\n"
                 "    for k in ('org', 'title', 'note'):\n"
                 "        if hasattr(c, k): d[k] = getattr(c, k).value\n"
                 "    d['tel'] = sorted(t.value for t in c.contents.get('tel', []))\n"
                 "    out.append(d)\n"
                 "print(json.dumps(out))\n",
                 file});
        // Waits up to 30 seconds. A failed parse shows the parser's stderr; the JSON then does not
        // parse, the array is empty, and the callers' size checks fail.
        p.waitForFinished(30000);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
    }
    // One temporary directory per test, so the files one test writes are not seen by another.
    QTemporaryDir dir;
};

} // namespace

TEST_F(ContactDbTest, ExportWritesTheListedContactsWithTheirCompanies)
{
    dm.CompanyTable.setFilter("id=2");  // a filtered company list must not hide a contact's company
    dm.TableOpen(dm.CompanyTable);
    // Both selected contacts have companies. Company 1 is hidden by the filter above, so card 0's
    // ORG proves the export looks the company up outside the filtered table.
    selectContacts("contact.id IN (10, 12)");
    const QString file = dir.path() + "/contacts.vcf";
    int seen = 0;
    // The progress callback is counted once per contact written, so seen must equal r.written.
    const VCardExportResult r = ExportVCardFile(dm.ContactQuery, file, [&](int, int, const QString&) { ++seen; });
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(r.written, 2);
    EXPECT_EQ(seen, 2);
    // The cards come back in query order: contact 10, then 12.
    const QJsonArray cards = readByVobject(file);
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards[0]["fn"].toString(), "Kari Nordmann");
    EXPECT_EQ(cards[0]["n"].toArray()[0].toString(), "Nordmann");
    EXPECT_EQ(cards[0]["title"].toString(), "Daglig leder, salg");
    // The stored CR LF reaches the parser as a single line break.
    EXPECT_EQ(cards[0]["note"].toString(), "Første\nandre");
    EXPECT_EQ(cards[0]["org"].toArray()[0].toString(), "Fjord Bygg AS");
    EXPECT_EQ(cards[1]["fn"].toString(), "Per på Bruket");
    // The semicolon and backslash survive vCard escaping and come back unchanged.
    EXPECT_EQ(cards[1]["title"].toString(), "Sjef; \\ alt");
    EXPECT_EQ(cards[1]["org"].toArray()[0].toString(), "Annet Firma");

    // An export that cannot be written leaves no file and says so.
    const VCardExportResult bad = ExportVCardFile(dm.ContactQuery, dir.path() + "/mangler/x.vcf");
    // The directory "mangler" does not exist, so creating the file fails.
    EXPECT_TRUE(bad.error.startsWith("Feil under oppretting av ny fil: "));
}

TEST_F(ContactDbTest, ImportFindsCompaniesIgnoringCaseAndCreatesOnlyWhenAsked)
{
    const QString file = dir.path() + "/in.vcf";
    // The first card's ORG differs only in case from company 1, and its TITLE has an escaped
    // comma. The second card's ORG has a department after the semicolon, plus a work fax, a work
    // URL and a plain work phone.
    const QByteArray cards = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ny Person\r\nORG:FJORD bygg as\r\nTITLE:A\\,B\r\nEND:VCARD\r\n"
                             "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ola Ukjent\r\nORG:Helt Nytt AS;Lager\r\n"
                             "TEL;TYPE=WORK;TYPE=FAX:55 55 55 55\r\nURL;TYPE=WORK:http://nytt.no\r\n"
                             "TEL;TYPE=WORK:11 11 11 11\r\nEND:VCARD\r\n";
    ASSERT_EQ(WriteFileAtomic(file, cards), 0);
    // With the table filtered to company 2, matching "FJORD bygg as" to company 1 must not depend
    // on the table's filter.
    dm.CompanyTable.setFilter("id=2");
    dm.TableOpen(dm.CompanyTable);

    // false: unknown companies are not created, so Ola gets companyid 0 at first.
    VCardImportResult r = ImportVCardFile(dm, file, false);
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(r.imported, 2);
    EXPECT_EQ(r.companiesCreated, 0);
    EXPECT_EQ(scalar("SELECT companyid FROM contact WHERE realname='Ny Person'"), "1");
    EXPECT_EQ(scalar("SELECT title FROM contact WHERE realname='Ny Person'"), "A,B");
    EXPECT_EQ(scalar("SELECT companyid FROM contact WHERE realname='Ola Ukjent'"), "0");
    // The second ORG component becomes the contact's department.
    EXPECT_EQ(scalar("SELECT department FROM contact WHERE realname='Ola Ukjent'"), "Lager");
    // The company's fax and home page are not taken as the person's own.
    EXPECT_EQ(scalar("SELECT internalphone FROM contact WHERE realname='Ola Ukjent'"), "11 11 11 11");
    EXPECT_EQ(scalar("SELECT homepage FROM contact WHERE realname='Ola Ukjent'"), "");
    // New contacts get the defaults of a new row.
    EXPECT_EQ(scalar("SELECT user FROM contact WHERE realname='Ny Person'"), "7");

    // The same file with company creation on: "Helt Nytt AS" is created once, taking the card's
    // work fax and URL as its own fax and home page.
    r = ImportVCardFile(dm, file, true);
    EXPECT_EQ(r.companiesCreated, 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM company WHERE companyname='Helt Nytt AS' AND telefax='55 55 55 55' "
                     "AND homepage='http://nytt.no'"),
              "1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM contact c JOIN company f ON f.id=c.companyid "
                     "WHERE c.realname='Ola Ukjent' AND f.companyname='Helt Nytt AS'"),
              "1");
}

TEST_F(ContactDbTest, ImportShortensOverlongValuesAndRoundTripsAnExport)
{
    // Logs are captured and cleared so the warning check below sees only this import.
    LogToFile = true;
    LogStrings.clear();
    const QString file = dir.path() + "/long.vcf";
    // Windows-1252 file (not valid UTF-8) with a name longer than the column.
    const QByteArray card = "BEGIN:VCARD\r\nFN:" + QByteArray(70, 'x') + "\r\nTITLE:Kj\xF8pmann\r\nEND:VCARD\r\n";
    ASSERT_EQ(WriteFileAtomic(file, card), 0);
    const VCardImportResult r = ImportVCardFile(dm, file, false);
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(r.shortened, 1);
    // The 70-character name is cut to 60. The row is found by its title, which proves the 0xF8
    // byte was read as ø.
    EXPECT_EQ(scalar("SELECT LENGTH(realname) FROM contact WHERE title='Kjøpmann'"), "60");
    EXPECT_TRUE(LogStrings.join("\n").contains("ADVARSEL: vCard-import: realname for"));

    // Export all, import again: the same fields.
    selectContacts("contact.id IN (10, 11, 12)");
    const QString out = dir.path() + "/all.vcf";
    // A round trip: export all three seeded contacts, delete every contact, then import the file
    // again.
    ASSERT_EQ(ExportVCardFile(dm.ContactQuery, out).written, 3);
    sql("DELETE FROM contact");
    ASSERT_EQ(ImportVCardFile(dm, out, false).imported, 3);
    // REPLACE turns CR LF into "/", so "Første/andre" shows that the note came back with CR LF
    // line ends. companyid 1 shows that ORG was matched back to the company.
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', title, email, mobilephone, companyid, REPLACE(object_text, '\\r\\n', '/'), postalcode) "
                     "FROM contact WHERE realname='Kari Nordmann'"),
              "Daglig leder, salg|kari@fjord.no|91234567|1|Første/andre|0301");
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', title, companyid) FROM contact WHERE realname='Per på Bruket'"), "Sjef; \\ alt|2");

    // A file without cards, and one that is not there.
    ASSERT_EQ(WriteFileAtomic(file, "ikke et kort\r\n"), 0);
    EXPECT_FALSE(ImportVCardFile(dm, file, false).error.isEmpty());
    EXPECT_TRUE(ImportVCardFile(dm, dir.path() + "/nei.vcf", false).error.startsWith("Feil under åpning av "));
}

TEST_F(ContactDbTest, ImportingTheSameFileTwiceUpdatesAndSaysWhatWasLeftAside)
{
    const QString file = dir.path() + "/utland.vcf";
    // An Outlook 2.1 card with an unknown company, one of our own exported
    // cards (UID KV6-10) with a new title, a card without a name, and a
    // card whose birthday has no year.
    const QByteArray cards =
        "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=Windows-1252;ENCODING=QUOTED-PRINTABLE:Kj=E6rsti S=F8rensen\r\n"
        "ORG;ENCODING=QUOTED-PRINTABLE;CHARSET=Windows-1252:Fj=F8snes AS\r\nBDAY:1985-09-02\r\n"
        "PHOTO;ENCODING=BASE64;TYPE=JPEG:AAAA\r\n\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Kari Nordmann\r\nTITLE:Styreleder\r\nUID:KV6-10\r\nORG:Fjord Bygg AS\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nEMAIL:ingen@navn.no\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Uten År\r\nBDAY:--0902\r\nEND:VCARD\r\n";
    ASSERT_EQ(WriteFileAtomic(file, cards), 0);
    // The count before the import, so the second run can show that only two rows were ever added.
    const QString before = scalar("SELECT COUNT(*) FROM contact");

    VCardImportResult r = ImportVCardFile(dm, file, false);
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(r.imported, 2);  // Kjærsti and "Uten År"
    EXPECT_EQ(r.updated, 1);   // Kari, by her UID
    // The card with only an EMAIL has no name and is skipped.
    EXPECT_EQ(r.noName, 1);
    // Only Kjærsti's card names a company that does not exist.
    EXPECT_EQ(r.withoutCompany, 1);
    EXPECT_EQ(r.unknownCompanies, QStringList{"Fjøsnes AS"});
    EXPECT_EQ(r.notHeld.value("PHOTO"), 1);
    // The dated BDAY is stored; only the yearless "--0902" is counted as not held.
    EXPECT_EQ(r.notHeld.value("BDAY"), 1);
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', title, email, companyid) FROM contact WHERE id=10"),
              "Styreleder|kari@fjord.no|1");  // the card's empty e-mail kept hers
    // 1985-09-02 is stored as day.month.year.
    EXPECT_EQ(scalar("SELECT birth FROM contact WHERE realname='Kjærsti Sørensen'"), "02.09.1985");
    // The summary lines are Norwegian text, so the checks look for fragments of them.
    const QString summary = VCardImportSummary(r).join("\n");
    EXPECT_TRUE(summary.contains("1 kort uten navn er hoppet over")) << summary.toStdString();
    EXPECT_TRUE(summary.contains("uten firma fordi firmaet ikke finnes (Fjøsnes AS)")) << summary.toStdString();
    EXPECT_TRUE(summary.contains("PHOTO (1)")) << summary.toStdString();

    // Again, now creating companies: nobody twice, Kjærsti gets her company.
    r = ImportVCardFile(dm, file, true);
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(r.imported, 0);
    // The two contacts added by the first run are found again and updated with Kari, so there are
    // no new rows: three updates.
    EXPECT_EQ(r.updated, 3);
    EXPECT_EQ(r.companiesCreated, 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM contact"), QString::number(before.toInt() + 2));
    EXPECT_EQ(scalar("SELECT f.companyname FROM contact c JOIN company f ON f.id=c.companyid "
                     "WHERE c.realname='Kjærsti Sørensen'"),
              "Fjøsnes AS");
    // A card with another database's id for someone else is not taken as
    // that contact.
    ASSERT_EQ(WriteFileAtomic(file, "BEGIN:VCARD\r\nFN:Helt Annen\r\nUID:KV6-11\r\nEND:VCARD\r\n"), 0);
    r = ImportVCardFile(dm, file, false);
    EXPECT_EQ(r.imported, 1);
    // UID KV6-11 points at contact 11, but the name differs, so a new contact is added and Øyvind
    // is left alone.
    EXPECT_EQ(scalar("SELECT realname FROM contact WHERE id=11"), "ØYVIND ÅSEN");
}

TEST_F(ContactDbTest, BulkFormattingWritesOnlyChangedRowsAndColumns)
{
    // Count the row updates the server sees.
    sql("CREATE TABLE upd (n INT NOT NULL)");
    sql("INSERT INTO upd VALUES (0)");
    sql("CREATE TRIGGER company_upd AFTER UPDATE ON company FOR EACH ROW UPDATE upd SET n=n+1");
    // Reset so the register is read again from the file written next.
    PostRegister::instance().reset();
    // A one-line register: 5003 is BERGEN.
    ASSERT_EQ(WriteCp1252Lines(PostRegisterPath(), {"5003\tBERGEN\t4601\tBERGEN\tG"}), 0);
    // No filter, so both companies are formatted.
    dm.CompanyTable.setFilter("");
    dm.TableOpen(dm.CompanyTable);

    FormatRules rules;
    rules.rmHyphen = true;
    rules.updateCity = true;
    // Dry run: the preview, nothing written.
    FormatResult r = FormatDataset(dm.CompanyTable, FormatTarget::Companies, rules, true);
    EXPECT_EQ(r.rows, 2);
    EXPECT_EQ(r.changedRows, 2);
    QStringList preview;
    for (const FormatChange& c : r.changes) preview << QString("%1 %2: %3 -> %4").arg(c.id).arg(c.field, c.before, c.after);
    preview.sort();
    // Company 1's city comes from 5003. Company 2 has no postal code, so its city becomes empty,
    // and its phone loses its hyphens. Company 1's phone, without hyphens, is left out.
    EXPECT_EQ(preview, QStringList({"1 city: bergen -> BERGEN", "2 city: Sted -> ", "2 phone: 12-34-56-78 -> 12345678"}));
    EXPECT_EQ(scalar("SELECT n FROM upd"), "0");

    r = FormatDataset(dm.CompanyTable, FormatTarget::Companies, rules, false);
    EXPECT_TRUE(r.error.isEmpty());
    // Two changed rows give two updates. Company 2's two changed fields go in one UPDATE, not one
    // per column.
    EXPECT_EQ(scalar("SELECT n FROM upd"), "2");
    EXPECT_EQ(scalar("SELECT CONCAT(city, '|', phone) FROM company WHERE id=2"), "|12345678");
    EXPECT_EQ(scalar("SELECT city FROM company WHERE id=1"), "BERGEN");

    // A second run changes nothing and writes nothing.
    r = FormatDataset(dm.CompanyTable, FormatTarget::Companies, rules, false);
    EXPECT_EQ(r.changedRows, 0);
    // The counter is still 2, so unchanged rows cause no UPDATE.
    EXPECT_EQ(scalar("SELECT n FROM upd"), "2");

    // Without a register the cities stay as they are.
    QFile::remove(PostRegisterPath());
    // After the file is removed the cached register is dropped, so the formatter finds none.
    PostRegister::instance().reset();
    sql("UPDATE company SET city='Sted' WHERE id=2");
    // Reopened with true so the table sees the city that was just put back.
    dm.TableOpen(dm.CompanyTable, true);
    r = FormatDataset(dm.CompanyTable, FormatTarget::Companies, rules, false);
    EXPECT_TRUE(r.noRegister);
    EXPECT_EQ(scalar("SELECT city FROM company WHERE id=2"), "Sted");
    // Reset so later tests do not inherit the cached register.
    PostRegister::instance().reset();
}

TEST_F(ContactDbTest, ContactNamesAndMobileNumbersAreFormatted)
{
    selectContacts("");
    FormatRules rules;
    rules.fmtName = rules.fmtPhone = true;
    const FormatResult r = FormatDataset(dm.ContactQuery, FormatTarget::Contacts, rules, false);
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    // The uppercase name is recased, and 912-34-567 is regrouped as 3-2-3.
    EXPECT_EQ(scalar("SELECT CONCAT(realname, '|', mobilephone) FROM contact WHERE id=11"), "Øyvind Åsen|912 34 567");
    // The unbroken 91234567 gets the same 3-2-3 grouping.
    EXPECT_EQ(scalar("SELECT CONCAT(realname, '|', mobilephone) FROM contact WHERE id=10"), "Kari Nordmann|912 34 567");
}

TEST_F(ContactDbTest, NewInstallGetsTheShippedRegisterAndKeepsAnExistingOne)
{
    PostRegister::instance().reset();
    // Without an existing file, installing the shipped register must succeed.
    QFile::remove(PostRegisterPath());
    ASSERT_TRUE(InstallFirstPostRegister());
    EXPECT_EQ(FinnPostSted("5003"), "BERGEN");
    EXPECT_EQ(FinnPostSted("9990"), "BÅTSFJORD");
    // A code not in the register gives an empty place name.
    EXPECT_EQ(FinnPostSted("0000"), "");
    // The install shows no dialog.
    EXPECT_TRUE(dialogs.messages.empty());
    // The shipped file passes the same check used on downloads.
    EXPECT_TRUE(CheckPostRegisterFile(PostRegisterPath()).isEmpty());
    EXPECT_TRUE(QFile::exists(TrelvoPath("import") + "tilbud5-LICENSE.txt"));

    // A register that is there (a download) is never replaced by it.
    ASSERT_EQ(WriteCp1252Lines(PostRegisterPath(), {"5003\tBERGEN SENTRUM\t4601\tBERGEN\tG"}), 0);
    // An existing file makes the install return false and leaves that file in use.
    EXPECT_FALSE(InstallFirstPostRegister());
    EXPECT_EQ(FinnPostSted("5003"), "BERGEN SENTRUM");
    PostRegister::instance().reset();
}

TEST_F(ContactDbTest, TheWholeFileDecidesWhetherAFileIsARegister)
{
    // A local directory that shadows the fixture's own.
    QTemporaryDir dir;
    // The register in use: the shipped one, of 5,132 codes.
    PostRegister::instance().reset();
    QFile::remove(PostRegisterPath());
    // The installed register sets the size the last case is measured against.
    ASSERT_TRUE(InstallFirstPostRegister());
    // A register of n codes as the postal service writes it: Windows-1252,
    // CR LF.
    auto full = [](int n, const QByteArray& place = "TROMS\xD8") {
        QByteArray out;
        for (int i = 0; i < n; ++i)
            out += QByteArray::number(1000 + i).rightJustified(4, '0') + "\t" + place + "\t5401\tTROMS\xD8\tG\r\n";
        return out;
    };
    const QByteArray good = full(5000);
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* why;  // "" when it is a register
    };
    const Case cases[] = {
        {"a full register", good, ""},
        {"LF line ends", QByteArray(good).replace("\r\n", "\n"), ""},
        {"the same in UTF-8", QString::fromLatin1(good).toUtf8(), "UTF-8"},
        {"with a UTF-8 mark", "\xEF\xBB\xBF" + good, "UTF-8"},
        {"one line", "0301\tOSLO\t0301\tOSLO\tP\r\n", "bare 1 postnumre"},
        {"cut in the middle of a line", good.left(good.size() / 2 + 7), "midt i en linje"},
        {"a bad line in the middle", full(2500) + "03a1\tOSLO\r\n" + full(2500), "linje 2501"},
        {"no place name", full(4000) + "0301\t\t0301\r\n", "linje 4001"},
        {"a web page", "<!DOCTYPE html>\n<html></html>\n", "linje 1"},
        {"empty", "", "tom"},
        {"three digits", "301\tOSLO\n", "linje 1"},
        {"much smaller than the register in use", full(4000), "registeret som brukes har 5132"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile f(dir.path() + "/r.txt");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        const QString why = CheckPostRegisterFile(f.fileName());
        // An empty expected reason means the file must be accepted.
        if (QByteArray(c.why).isEmpty()) {
            EXPECT_TRUE(why.isEmpty()) << why.toStdString();
        } else {
            EXPECT_TRUE(why.contains(QString::fromUtf8(c.why))) << why.toStdString();
        }
    }
    // A file that does not exist also gets a reason.
    EXPECT_FALSE(CheckPostRegisterFile(dir.path() + "/mangler.txt").isEmpty());
    PostRegister::instance().reset();
}
