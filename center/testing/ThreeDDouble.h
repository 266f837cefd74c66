// What the double of the 3D effects library ("3D.so", ThreeDDouble.cpp)
// answers and records. Each entry answers the root's setting
// "3dresult_<entry>" (0 when unset); "TDI3DCalcBndRect" fills the rectangle
// from "3dbounds" ("left,top,right,bottom", 10,20,310,420 when unset) and a
// preview's count receives "3dmade" (1 when unset). Every call appends one
// line to kThreeDLog: the entry's name and its arguments, separated by "|",
// rectangles as "left,top,right,bottom".
#pragma once

namespace center::testing {

inline constexpr const char* kThreeDLog = "C:\\3d.log";

}  // namespace center::testing
