// The seismograph, sample-table and radar converters' part of the conversion utility.
#include "conversion/hub/Registry.h"
#include "conversion/recorders/RadarWindows.h"
#include "conversion/recorders/RecorderWindows.h"

namespace conv {

void registerRecorders(Registry& r)
{
    r.registerWindow(target::abem, [](Hub& hub) { return new Abem(hub); });
    r.registerWindow(target::Ambrogeo, [](Hub& hub) { return new Ambrogeo(hub); });
    r.registerWindow(target::Bison, [](Hub& hub) { return new Bison(hub); });
    r.registerWindow(target::Quellmar, [](Hub& hub) { return new Quellmar(hub); });
    r.registerWindow(target::pasi, [](Hub& hub) { return new Pasi(hub); });
    r.registerWindow(target::SEGB, [](Hub& hub) { return new Segb(hub); });
    r.registerWindow(target::DOLANG, [](Hub& hub) { return new Dolang(hub); });
    r.registerWindow(target::es1225, [](Hub& hub) { return new Es1225(hub); });
    r.registerWindow(target::oyo, [](Hub& hub) { return new Oyo(hub); });
    r.registerWindow(target::sisforme, [](Hub& hub) { return new Sisforme(hub); });
    r.registerWindow(target::XASCII2SU, [](Hub& hub) { return new XAscii2Su(hub); });
    r.registerWindow(target::ASCII2SU, [](Hub& hub) { return new Ascii2Su(hub); });
    r.registerWindow(target::DT1, [](Hub& hub) { return new Dt1(hub); });
    r.registerWindow(target::Radar_F, [](Hub& hub) { return new RadarF(hub); });
    r.registerWindow(target::DZT2, [](Hub& hub) { return new Dzt2(hub); });
    r.registerWindow(target::DZT, [](Hub& hub) { return new Dzt(hub); });
}

} // namespace conv
