#pragma once
// The game's pictures, sounds and cursors, one accessor per asset. The first call loads the
// asset from the resources folder (cursors from the application's resource file); later calls
// return the same shared object. A picture or cursor that failed to load is tried again at the
// next call; a sound is tried once per run.
#include <memory>

class MouseCursor;
class Picture;
class Sound;

std::shared_ptr<Sound> SoundVolSnd();
std::shared_ptr<Sound> SilenceSnd();
std::shared_ptr<Sound> MoveSnd1();
std::shared_ptr<Sound> MoveSnd2();
std::shared_ptr<Sound> CompleteSnd();

std::shared_ptr<Picture> IconPict();
std::shared_ptr<Picture> QuorbelPict();
std::shared_ptr<Picture> TargetSystemPict();
std::shared_ptr<Picture> BackPict();
std::shared_ptr<Picture> FieldPict1();
std::shared_ptr<Picture> FieldPict2();
// The cell sheets come back with Transparent 1, so the board shows around each semicircle.
std::shared_ptr<Picture> CellPict1();
std::shared_ptr<Picture> CellPict2();
std::shared_ptr<Picture> CompletePict();
std::shared_ptr<Picture> BtnPictM();
std::shared_ptr<Picture> StartBtnPictN();
std::shared_ptr<Picture> StartBtnPictR();
std::shared_ptr<Picture> StartBtnPictD();
std::shared_ptr<Picture> RetryBtnPictN();
std::shared_ptr<Picture> RetryBtnPictR();
std::shared_ptr<Picture> RetryBtnPictD();
std::shared_ptr<Picture> ResetBtnPictN();
std::shared_ptr<Picture> ResetBtnPictR();
std::shared_ptr<Picture> ResetBtnPictD();
std::shared_ptr<Picture> DigitPict();

std::shared_ptr<MouseCursor> PointCursor();   // the board's cursor, resource 168
std::shared_ptr<MouseCursor> ButtonCursor();  // the picture buttons' cursor, resource 169

// Shut-down: empties the sound and cursor caches, in this order: SoundVolSnd, SilenceSnd,
// MoveSnd1, MoveSnd2, CompleteSnd, PointCursor, ButtonCursor. Sounds are not loaded again
// afterwards; the pictures live until the process ends.
void ReleaseAssetCaches();
