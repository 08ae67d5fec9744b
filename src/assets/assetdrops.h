#pragma once
// What a drop of the data tool's icons onto the asset list does: a plain
// rule over the framework's drop event (ui/datadrop.h), so it can be tested
// by tables.
#include "ui/datadrop.h"

namespace Assets {


// The field a drop at x pixels from the grid's left edge stands for when no
// grid column is under it: order drops at 0-100 assetnumber, 101-400
// assetname, 401-650 model, 651-850 location; where drops at 401-650 model,
// 651-851 location. Empty elsewhere (and always for the all icon).
QString DropFieldAt(::DropKind kind, int x);
// The asset list's rule for the data tool's icons: an order drop sorts by
// the number, name, model or location column under the point, a where drop
// filters on the current row's model or location (the value escaped: a
// quote in it is data), an all drop shows every asset. A where drop without
// a current row, or on another column, does nothing; lock and search are
// refused.
::DropResult GridDrop(const ::DropEvent& e);

}  // namespace Assets
