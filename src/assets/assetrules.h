#pragma once
// The asset register's coded values (types, statuses, priorities) and the
// conditions of the asset list's filters. No widgets.
#include <QString>
#include <QStringList>

#include <vector>

namespace Assets {

// Captions in the record window's lists, index = stored value.
const QStringList& TypeNames();      // assettype 0..10
const QStringList& StatusNames();    // status 0..10
const QStringList& PriorityNames();  // priority 0..5
// Captions of the list window's filter items, index = stored value.
const QStringList& TypeFilterNames();
const QStringList& StatusFilterNames();
const QStringList& PriorityFilterNames();

// Statuses below this count as available ("Tilgjengelig utstyr").
constexpr int FirstUnavailableStatus = 5;

// The fields "Filtrer etter ..." looks in.
const QStringList& SearchFields();

// One item of the list's Filter sub-menu.
struct FilterItem {
    QString submenu;    // "" for the Filter menu itself, else "Utstyrstype", "Status" or "Prioritering"
    QString caption;
    QString condition;  // the asset dataset's filter; "" shows every asset
};
// Every fixed filter in menu order (the search and "Vis alle" are the
// list window's own).
const std::vector<FilterItem>& FilterItems();

}  // namespace Assets
