#pragma once
// A workstation for a benchmark: its own settings folder, the data module
// connected with params, and (windows) the sales windows made as the
// program makes them at start-up.
#include "core/session.h"
#include "core/sysreg.h"
#include "data/datamodule.h"
#include "printui/printerjob.h"
#include "sales/saleswindows.h"
#include "ui/windowregistry.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

struct Workstation {
    QTemporaryDir dir;
    TDatabaseModule dm;
    explicit Workstation(const ConnectParams& params, bool windows = true)
    {
        qputenv("APPDATA", QFile::encodeName(dir.path()));
        OpenSettingsStore();
        CurrentSession().MyLoginID = 1;
        dm.MyConnection.open(params);
        SetDataModule(&dm);
        if (windows) {
            RegisterSalesWindows(dm);
            Windows().createAll();
        }
        PrinterSetupDialog = nullptr;
    }
    ~Workstation()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
        Windows().reset();
        SetDataModule(nullptr);
    }
};
