/*
 * Holds the asset register's fixed caption lists and builds the asset list's fixed filter items
 * from them. The position of each caption in its list is the value stored in the database, so the
 * record window's lists and the filter conditions stay in step only while the order of entries is
 * kept. FilterItems turns the three filter lists into conditions such as "assettype=4" and adds
 * the service and availability filters.
 */
#include "assets/assetrules.h"

namespace Assets {

// Eleven entries, 0 to 10. Inserting or reordering an entry changes the meaning of every stored
// assettype after it.
const QStringList& TypeNames()
{
    static const QStringList l = {
        QStringLiteral("- ikke spesifisert -"),    QStringLiteral("Duppeditt"),
        QStringLiteral("Bærbart / Håndverktøy"),   QStringLiteral("Flyttbar maskin"),
        QStringLiteral("Kjøretøy / anleggsmaskin"), QStringLiteral("Stasjonært utstyr"),
        QStringLiteral("Fastmontert utstyr"),      QStringLiteral("Installerte systemer"),
        QStringLiteral("Lokale / Rigg"),           QStringLiteral("Bygning"),
        QStringLiteral("Eiendom")};
    return l;
}

// Must keep the same length and order as TypeNames. Only the wording differs, and the position is
// what ends up in the filter condition.
const QStringList& TypeFilterNames()
{
    static const QStringList l = {
        QStringLiteral("Ikke spesifisert"),        QStringLiteral("Duppeditt"),
        QStringLiteral("Bærbart / Håndverktøy"),   QStringLiteral("Flyttbar maskin"),
        QStringLiteral("Kjøretøy / Anleggsmaskin"), QStringLiteral("Stasjonært utstyr"),
        QStringLiteral("Fastmontert utstyr"),      QStringLiteral("Installerte systemer"),
        QStringLiteral("Lokale / Rigg"),           QStringLiteral("Bygning"),
        QStringLiteral("Eiendom")};
    return l;
}

// Eleven statuses, 0 to 10. The first five, 0 to 4, are the ones counted as available by
// FirstUnavailableStatus.
const QStringList& StatusNames()
{
    static const QStringList l = {
        QStringLiteral("Ny, ikke brukt"), QStringLiteral("Reservert"),        QStringLiteral("Klar til bruk"),
        QStringLiteral("Reserve"),        QStringLiteral("I drift"),          QStringLiteral("Utlånt"),
        QStringLiteral("Ute av drift"),   QStringLiteral("Inne på service"),  QStringLiteral("Under reperasjon"),
        QStringLiteral("Defekt"),         QStringLiteral("Skrotet")};
    return l;
}

// Mirrors StatusNames position for position. Position 5 reads differently here but filters on the
// same stored value.
const QStringList& StatusFilterNames()
{
    static const QStringList l = {
        QStringLiteral("Ny, ikke brukt"), QStringLiteral("Reservert"),        QStringLiteral("Klar til bruk"),
        QStringLiteral("Reserve"),        QStringLiteral("I drift"),          QStringLiteral("På utlån"),
        QStringLiteral("Ute av drift"),   QStringLiteral("Inne på service"),  QStringLiteral("Under reperasjon"),
        QStringLiteral("Defekt"),         QStringLiteral("Skrotet")};
    return l;
}

// Six priorities, 0 to 5, stored by position.
const QStringList& PriorityNames()
{
    static const QStringList l = {QStringLiteral("Ingen prioritet"), QStringLiteral("Laveste"),
                                  QStringLiteral("Lav"),             QStringLiteral("Middels"),
                                  QStringLiteral("Høy"),             QStringLiteral("Høyeste")};
    return l;
}

const QStringList& PriorityFilterNames()
{
    static const QStringList l = {QStringLiteral("Ingen"),   QStringLiteral("Laveste"), QStringLiteral("Lav"),
                                  QStringLiteral("Middels"), QStringLiteral("Høy"),     QStringLiteral("Høyeste")};
    return l;
}

// Passed to the list window's search in this order.
const QStringList& SearchFields()
{
    static const QStringList l = {QStringLiteral("assetname"), QStringLiteral("model"),
                                  QStringLiteral("assetnumber"), QStringLiteral("serial"),
                                  QStringLiteral("uniqueid"), QStringLiteral("object_text"),
                                  QStringLiteral("sparepart"), QStringLiteral("location")};
    return l;
}

const std::vector<FilterItem>& FilterItems()
{
    // Built once, on the first call, and returned by reference on every later call. The result has
    // 30 items: 1 service item, 11 types, 1 availability item, 11 statuses and 6 priorities.
    static const std::vector<FilterItem> items = [] {
        std::vector<FilterItem> v;
        // An empty submenu puts this item on the Filter menu itself, and the list window keeps it
        // first there.
        v.push_back({QString(), QStringLiteral("Utstyr med Serviceavtale"), QStringLiteral("service=1")});
        const QString types = QStringLiteral("Utstyrstype");
        for (int i = 0; i < TypeFilterNames().size(); ++i)
            v.push_back({types, TypeFilterNames().at(i), QStringLiteral("assettype=%1").arg(i)});
        const QString status = QStringLiteral("Status");
        // Gives "status<5", which covers statuses 0 to 4. The list window puts a separator after
        // any condition that starts with "status<", which keeps this item apart from the single
        // statuses.
        v.push_back({status, QStringLiteral("Tilgjengelig utstyr"),
                     QStringLiteral("status<%1").arg(FirstUnavailableStatus)});
        for (int i = 0; i < StatusFilterNames().size(); ++i)
            v.push_back({status, StatusFilterNames().at(i), QStringLiteral("status=%1").arg(i)});
        const QString prio = QStringLiteral("Prioritering");
        for (int i = 0; i < PriorityFilterNames().size(); ++i)
            v.push_back({prio, PriorityFilterNames().at(i), QStringLiteral("priority=%1").arg(i)});
        return v;
    }();
    return items;
}

}  // namespace Assets
