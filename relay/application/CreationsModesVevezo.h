#pragma once

// Gives the program factory the creation of the modes built beside the relay itself.

// Main thread, before CreerApplicationVevezo.
void EnregistrerCreationsModesVevezo();
