/*
 * The overloads end in AjouterSousEntete and hand it the heading as a lambda rather than as
 * finished text; the IInterface forms first convert their source to IResultat, then delegate to
 * the matching IResultat form.
 */
#include "relay/base/Erreurs/AccumulationErreurs.h"

namespace {

IPtr<IResultat> CommeResultat(IInterface* ASource) {
  return As<IResultat>(IPtr<IInterface>(ASource));
}

}  // namespace

void AccumulerErreur(IResultat* ASource, IPtr<IResultat>& AResultat, StringView AMessage) {
  AjouterSousEntete(ASource, AResultat, [&] { return String(AMessage); });
}

void AccumulerErreur(IResultat* ASource, IPtr<IResultat>& AResultat, StringView AFormat,
                     std::initializer_list<ArgFormat> AArguments) {
  AjouterSousEntete(ASource, AResultat, [&] { return Format(AFormat, AArguments); });
}

void AccumulerErreur(IInterface* ASource, IPtr<IResultat>& AResultat, StringView AMessage) {
  // The temporary IPtr lives until the end of this statement, so the raw pointer stays valid
  // throughout the call.
  AccumulerErreur(CommeResultat(ASource).get(), AResultat, AMessage);
}

void AccumulerErreur(IInterface* ASource, IPtr<IResultat>& AResultat, StringView AFormat,
                     std::initializer_list<ArgFormat> AArguments) {
  AccumulerErreur(CommeResultat(ASource).get(), AResultat, AFormat, AArguments);
}

IPtr<IResultat> CreerErreur(const String& AMessage) {
  return CreerReference<IErreur, TErreur>(AMessage);
}
