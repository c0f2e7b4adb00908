#pragma once

#include <initializer_list>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Serialisation/Resultats.h"

// Gathers the failures of an operation's steps under one heading: a step that failed (a non-null
// source) becomes one more sub-result of AResultat, which the first failure creates as a TErreur
// of the heading. A step that succeeded (null) changes nothing, so no empty heading is made. The
// heading's pattern is formatted only when the heading is created.
//
// The forms taking IInterface ask the source for IResultat and raise EIntfCastError "Interface
// non supportée" when it has none.
void AccumulerErreur(IResultat* ASource, IPtr<IResultat>& AResultat, StringView AMessage);
void AccumulerErreur(IResultat* ASource, IPtr<IResultat>& AResultat, StringView AFormat,
                     std::initializer_list<ArgFormat> AArguments);
void AccumulerErreur(IInterface* ASource, IPtr<IResultat>& AResultat, StringView AMessage);
void AccumulerErreur(IInterface* ASource, IPtr<IResultat>& AResultat, StringView AFormat,
                     std::initializer_list<ArgFormat> AArguments);

// A failure of its own: a TErreur of AMessage.
IPtr<IResultat> CreerErreur(const String& AMessage);
