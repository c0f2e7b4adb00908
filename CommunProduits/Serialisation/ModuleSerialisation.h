#pragma once

#include "CommunProduits/Base/ModulesProgramme.h"

// The unit of this library. Its initialisation registers, in this order: the meta-information of
// the format markers, of "IInstanciateurObjetSerialisable", of the serialisable exceptions, of
// the results and errors, of "IFSSerialisableXml" and of the parameter serialisers; then it fills
// the per-type registries of comparers, serialisers and text forms with their pre-registered
// types. Its finalisation frees those registries. Programs list it after ModuleObjets.
extern const TModule ModuleSerialisation;
