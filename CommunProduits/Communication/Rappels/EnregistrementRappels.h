#pragma once

// At start-up, once: declares the class meta-information of TSerialisateurParametreCallback and
// TSerialisateurFabriqueProgression, so that service descriptions received from peers that hold
// them can be read back.
void EnregistrerClassesRappels();
