#pragma once

// Stand-ins for the settings window's display controls, so that the display's reading and
// refreshing of them can be checked before that window exists in a test.

#include "Velto_winMain.h"

#include <QFrame>
#include <QRadioButton>
#include <QSpinBox>

#include <array>

struct DisplayControls {
    std::array<QSpinBox*, 5> hei{};
    std::array<QSpinBox*, 4> spa{};
    std::array<QRadioButton*, 4> sho{};
    std::array<QFrame*, 4> hid{};

    explicit DisplayControls(winMain& w) {
        auto* host = new QWidget(w.winWind);
        auto spin = [host]() {
            auto* s = new QSpinBox(host);
            s->setRange(-100, 3000);
            return s;
        };
        for (auto& s : hei)
            s = spin();
        for (auto& s : spa)
            s = spin();
        for (auto& r : sho) {
            r = new QRadioButton(host);
            r->setAutoExclusive(false);
        }
        for (auto& f : hid)
            f = new QFrame(host);
        w.spiShedHei0 = hei[0];
        w.spiShedHei1 = hei[1];
        w.spiShedHei2 = hei[2];
        w.spiShedHei3 = hei[3];
        w.spiShedHei4 = hei[4];
        w.spiShedSpa0 = spa[0];
        w.spiShedSpa1 = spa[1];
        w.spiShedSpa2 = spa[2];
        w.spiShedSpa3 = spa[3];
        w.radShedSho1 = sho[0];
        w.radShedSho2 = sho[1];
        w.radShedSho3 = sho[2];
        w.radShedSho4 = sho[3];
        w.fraShedHid1 = hid[0];
        w.fraShedHid2 = hid[1];
        w.fraShedHid3 = hid[2];
        w.fraShedHid4 = hid[3];
    }
};
