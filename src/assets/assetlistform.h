#pragma once
// The asset list (TAssetListForm, "Utstyrsliste"): the shared asset dataset
// with filters by service agreement, type, status and priority, the search
// over the asset's texts, jumps to its documents and time registrations, and
// the drops of the data tool's icons onto the grid (Assets::GridDrop).
#include "assets/assetdrops.h"
#include "assets/assetrules.h"
#include "ui/listform.h"

class TAssetListForm : public TListForm {
    Q_OBJECT
public:
    explicit TAssetListForm(QWidget* parent = nullptr);

    QAction* Serviceavtale1;
    QMenu *Utstyrstype1, *Status1, *Prioritering1;
    // The fixed filters in the order of Assets::FilterItems().
    std::vector<QAction*> FilterActions;
    QAction *Dokumenter1, *Timeregistreringer1;

    // The id of the list's current row; 0 when there is none (an empty
    // list, or a new row not saved yet).
    qint64 currentAsset() const;
    void Dokumenter1Click();
    void Timeregistreringer1Click();
    // The jumps need a row to jump from.
    void updateJumps();

protected:
    void changeEvent(QEvent* e) override;
};
