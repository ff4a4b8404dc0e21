// The debug dump of a unit: the unit once, then every unit that rides with
// it as master of its group.
#include "tests/screens/info/infofix.h"

#include "screens/unitdump.h"

namespace {

class UnitDump : public InfoFix {};

TEST_F(UnitDump, TheUnitAndItsGroupOnce)
{
    mkunit(0);
    mkunit(1, MOUNT);
    mkunit(2, OTHER);
    fxcommon::mkgroup(0, {1});
    highestunit = 2;
    debuglevel = 1;
    testing::internal::CaptureStderr();
    dumpunit(0);
    const std::string got = testing::internal::GetCapturedStderr();
    EXPECT_EQ(got.find("----- Fen Warden (unr 0) -----"), got.rfind("----- Fen Warden (unr 0) -----")) << got;
    EXPECT_NE(got.find("----- Fen Warden (unr 0) -----"), std::string::npos) << got;
    EXPECT_NE(got.find("--- Marsh Horse (unr 1) has master 0 \n"), std::string::npos) << got;
    EXPECT_EQ(got.find("Reed Skulker"), std::string::npos) << "a unit outside the group is left out";
    testing::internal::CaptureStderr();
    dumpunit(-1);
    dumpunit(MAXUNITS);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
