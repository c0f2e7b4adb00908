#include "CommunProduits/Serialisation/Textes/TraceObjets.h"

#include "CommunProduits/Serialisation/FormatsSerialisation.h"
#include "CommunProduits/Serialisation/Textes/FluxMemoireTexte.h"
#include "CommunProduits/Serialisation/Textes/FormateurTexte.h"

namespace {

template <class Formateur, class Ecriture>
String Tracer(Formateur* AFormateur, TFluxMemoireTexte& AFlux, Ecriture AEcriture) {
  const TPossede<Formateur> formateur(AFormateur);
  try {
    AEcriture(*formateur);
  } catch (const Exception& e) {
    return e.Message();
  }
  String texte;
  AFlux.LireContenu(texte, TEncodageTexte::UTF8());
  return texte;
}

TFormateurTexte* NouveauFormateurTexte(TFlux& AFlux) {
  return Creer<TFormateurTexte>(TEncodage::UTF8(), &AFlux, false, String(), String(u"  "));
}

}  // namespace

String TexteTraceObjetInterface(IInterface* AInstance) {
  TFluxMemoireTexte flux;
  return Tracer(NouveauFormateurTexte(flux), flux, [AInstance](IFormatter& AFormateur) {
    AFormateur.EcrireObjetInterface(AInstance, TFSPourTrace::Classe());
  });
}

String TexteTraceObjet(TObject* AObjet) {
  TFluxMemoireTexte flux;
  return Tracer(NouveauFormateurTexte(flux), flux, [AObjet](IFormatter& AFormateur) {
    AFormateur.EcrireObjet(AObjet, TFSPourTrace::Classe());
  });
}

String XmlTraceObjetInterface(IInterface* AInstance) {
  TFluxMemoireTexte flux;
  return Tracer(Creer<TFormateurXml>(&flux, false), flux, [AInstance](IFormatter& AFormateur) {
    AFormateur.EcrireObjetInterface(AInstance, TFSPourTrace::Classe());
  });
}

String XmlTraceObjet(TObject* AObjet) {
  TFluxMemoireTexte flux;
  return Tracer(Creer<TFormateurXml>(&flux, false), flux, [AObjet](IFormatter& AFormateur) {
    AFormateur.EcrireObjet(AObjet, TFSPourTrace::Classe());
  });
}
