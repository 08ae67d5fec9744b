#pragma once
// A fresh settings world and a fresh demo database, with the data module
// connected to it and its company, account and order datasets open, for
// driving windows offscreen.
#include "core/corefixture.h"
#include "data/datamodule.h"
#include "testsupport.h"
#include "core/sysreg.h"
#include "ui/windowregistry.h"

#include "ui/dbcontrols.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QTest>

class UiTest : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        OpenSettingsStore();
        VATpercent = kDefaultVATpercent;
        db = std::make_unique<TestDatabase>(true);
        ASSERT_TRUE(db->ok());
        dm = std::make_unique<TDatabaseModule>();
        ASSERT_TRUE(dm->MyConnection.open(db->params()));
        SetDataModule(dm.get());
        ASSERT_TRUE(dm->TableOpen(dm->CompanyTable));
    }

    void TearDown() override
    {
        Windows().reset();
        SetDataModule(nullptr);
        dm.reset();
        db.reset();
        CoreFixture::TearDown();
    }

    // Shows w as the active window, so its shortcuts work.
    static void showActive(QWidget& w)
    {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    // A value of a window's stored placement.
    static QString stored(const QString& key, const QString& name)
    {
        UserIniScope u;
        return CurrentIni().value("VINDU-" + key, name);
    }
    static void store(const QString& key, const QString& name, const QString& value)
    {
        UserIniScope u;
        CurrentIni().setValue("VINDU-" + key, name, value);
    }

    QString scalar(const QString& sql) { return db->admin().scalar(sql); }
    QStringList column(Dataset& ds, const QString& field)
    {
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r) out << ds.rowValue(r, ds.fieldIndex(field)).toString();
        return out;
    }

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<TDatabaseModule> dm;
};

// Puts a plain window in the place of window class T, for a test that needs
// the window only to exist (its jumps enabled, shown when opened).
template <class T>
void AddStandIn()
{
    Windows().add<T>([] { return new QWidget(nullptr, Qt::Window); });
}
using StandIns = std::initializer_list<void (*)()>;


// Opens a date field's calendar with a double-click, as a user does, and
// picks day there with the keyboard (moved to, then Enter). Returns the
// day the calendar opened on.
inline QDate PickDateWithDoubleClick(TDBDateEdit* field, QDate day)
{
    QTest::mouseDClick(field, Qt::LeftButton);
    QCalendarWidget* cal = field->calendar();
    if (!cal || !field->calendarPopup()->isVisible()) {
        ADD_FAILURE() << "the calendar did not open";
        return QDate();
    }
    const QDate opened = cal->selectedDate();
    cal->setSelectedDate(day);
    auto* view = cal->findChild<QAbstractItemView*>();
    QTest::keyClick(view ? static_cast<QWidget*>(view) : cal, Qt::Key_Return);
    EXPECT_FALSE(field->calendarPopup()->isVisible());
    return opened;
}
