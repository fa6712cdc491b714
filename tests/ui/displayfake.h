/*
 * Creates a set of plain Qt controls and points the main window's control pointers at them, so a
 * test and the window work on the same widgets. The constructor does everything: it makes the
 * widgets under one host, then assigns them to the window's fields. No signal is connected here.
 * The host is a child of w.winWind, which must exist beforehand and which deletes the controls
 * with itself; the struct only borrows them.
 */
#pragma once

// Stand-ins for the settings window's display controls, so that the display's reading and
// refreshing of them can be checked before that window exists in a test.

#include "Velto_winMain.h"

#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

#include <array>

// Copying this struct copies pointers, not controls. Building a second one for the same window
// redirects the window to the new set, while the first keeps pointing at the old.
struct DisplayControls {
    std::array<QSpinBox*, 5> hei{};
    std::array<QSpinBox*, 4> spa{};
    std::array<QRadioButton*, 4> sho{};
    std::array<QFrame*, 4> hid{};
    // The Display tab's boxes and the rotation and outline rows.
    QSpinBox* dimH = nullptr;
    QSpinBox* dimV = nullptr;
    QSpinBox* spac = nullptr;
    QSpinBox* outl = nullptr;
    QDoubleSpinBox* rota = nullptr;
    std::array<QDoubleSpinBox*, 5> rot{};
    std::array<QSpinBox*, 5> out{};
    // The read-outs, in the order of their rows.
    std::array<QLabel*, 12> stat{};

    explicit DisplayControls(winMain& w) {
        auto* host = new QWidget(w.winWind);
        auto spin = [host]() {
            auto* s = new QSpinBox(host);
            // A spin box starts with the range 0 to 99 and clamps what it is given, so without
            // this a value of 1080 would become 99.
            s->setRange(-100, 3000);
            return s;
        };
        // The loop variable has to be a reference, or the array would keep its null pointers.
        for (auto& s : hei)
            s = spin();
        for (auto& s : spa)
            s = spin();
        for (auto& r : sho) {
            r = new QRadioButton(host);
            // Radio buttons under one parent exclude each other by default; here each must keep
            // its own state.
            r->setAutoExclusive(false);
        }
        for (auto& f : hid)
            f = new QFrame(host);
        auto dspin = [host]() {
            auto* s = new QDoubleSpinBox(host);
            // The default minimum is 0, which would turn a negative value into 0.
            s->setRange(-5.0, 5.0);
            s->setDecimals(1);
            s->setSingleStep(0.1);
            return s;
        };
        dimH = spin();
        dimV = spin();
        spac = spin();
        outl = spin();
        rota = dspin();
        for (auto& s : rot)
            s = dspin();
        for (auto& s : out)
            s = spin();
        for (auto& l : stat)
            l = new QLabel(host);
        w.spiRowsDimH = dimH;
        w.spiRowsDimV = dimV;
        w.spiRowsSpac = spac;
        w.spiRowsOutl = outl;
        w.spiRowsRota = rota;
        w.spiShedRot0 = rot[0];
        w.spiShedRot1 = rot[1];
        w.spiShedRot2 = rot[2];
        w.spiShedRot3 = rot[3];
        w.spiShedRot4 = rot[4];
        w.spiShedOut0 = out[0];
        w.spiShedOut1 = out[1];
        w.spiShedOut2 = out[2];
        w.spiShedOut3 = out[3];
        w.spiShedOut4 = out[4];
        // Tests pick a read-out by its index, so this order must hold: columns 3 to 6 are at 8 to
        // 11.
        w.labScreSize = stat[0];
        w.labRowsCent = stat[1];
        w.labRowsLoca = stat[2];
        w.labRowsSize = stat[3];
        w.labMenuLoca = stat[4];
        w.labMenuSize = stat[5];
        w.labGridLoca = stat[6];
        w.labGridSize = stat[7];
        w.labGridCol3 = stat[8];
        w.labGridCol4 = stat[9];
        w.labGridCol5 = stat[10];
        w.labGridCol6 = stat[11];
        w.spiShedHei0 = hei[0];
        w.spiShedHei1 = hei[1];
        w.spiShedHei2 = hei[2];
        w.spiShedHei3 = hei[3];
        w.spiShedHei4 = hei[4];
        w.spiShedSpa0 = spa[0];
        w.spiShedSpa1 = spa[1];
        w.spiShedSpa2 = spa[2];
        w.spiShedSpa3 = spa[3];
        // These names count from 1 but the array from 0, so sho[0] is radShedSho1; hid is shifted
        // likewise, hei and spa are not.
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
