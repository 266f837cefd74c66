// What the double of the 3D effects library ("3D.so", ThreeDDouble.cpp)
// answers, records and draws. Each entry answers the root's setting
// "3dresult_<entry>" (0 when unset); "TDI3DCalcBndRect" fills the rectangle
// from "3dbounds" ("left,top,right,bottom", 10,20,310,420 when unset) and a
// preview's count receives "3dmade" (1 when unset). Every call appends one
// line to kThreeDLog: the entry's name and its arguments, separated by "|",
// rectangles as "left,top,right,bottom".
//
// The pictures: every input picture it reads appends "path|width|height|
// xdpi|ydpi" to kThreeDPictureLog. A preview writes "3dmade" pictures named
// "<out><i>.jpg" and a print one picture named `out` (BMP for ".bmp", else
// JPEG), each the size of the first picture and at the dots per inch of its
// third number, drawn with cairo as a plain perspective: the first picture
// turned about its upright middle (over the second for the 3D effect), or
// faded into the second (morph). Pictures it cannot read draw nothing.
//
// With the root's setting "3dmissing" 1 it refuses to load (DllMain), as
// if it were not there.
//
// With the root's setting "3dhold" 1, every entry signals the named event
// kThreeDRendering once it was called and waits (a minute at most) for the
// named manual-reset event kThreeDGoOn before it draws and answers.
#pragma once

namespace center::testing {

inline constexpr const char* kThreeDLog = "C:\\3d.log";
inline constexpr const char* kThreeDPictureLog = "C:\\3d-pictures.log";
inline constexpr const char* kThreeDRendering = "ThreeDDoubleRendering";
inline constexpr const char* kThreeDGoOn = "ThreeDDoubleGoOn";

}  // namespace center::testing
