#pragma once

// Declares the class meta-information of the five kinds of delegation settings, each with its
// instanciator, so that settings received in remote calls are rebuilt; the console calls it at
// start-up. A second call changes nothing.
void EnregistrerMetaInfoParametresDelegation();
