#pragma once
// The object kinds of this library in the scene's object factory: landscape
// files, ".ls" landscapes, ".x" meshes, ".b3d" objects, signal graphics,
// track-element markers, terrain and the compass. The program registers them
// once at its start; the tests do the same through this call.
void ModellArtenRegistrieren();
// Takes every registration back (a test's scene ends).
void ModellArtenAbmelden();
