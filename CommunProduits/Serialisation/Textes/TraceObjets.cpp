#include "CommunProduits/Serialisation/Textes/TraceObjets.h"

#include "CommunProduits/Serialisation/FormatsSerialisation.h"
#include "CommunProduits/Serialisation/Textes/FluxMemoireTexte.h"
#include "CommunProduits/Serialisation/Textes/FormateurTexte.h"

namespace {

template <class Formateur, class Ecriture>
String Tracer(const TPossede<Formateur>& AFormateur, TFluxMemoireTexte& AFlux, Ecriture AEcriture) {
  try {
    AEcriture(*AFormateur);
  } catch (const Exception& e) {
    return e.Message();
  }
  String texte;
  AFlux.LireContenu(texte, TEncodageTexte::UTF8());
  return texte;
}

TPossede<TFormateurTexte> NouveauFormateurTexte(TFlux& AFlux) {
  return CreerPossede<TFormateurTexte>(TEncodage::UTF8(), AFlux, String(), String(u"  "));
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
  return Tracer(CreerPossede<TFormateurXml>(flux), flux, [AInstance](IFormatter& AFormateur) {
    AFormateur.EcrireObjetInterface(AInstance, TFSPourTrace::Classe());
  });
}

String XmlTraceObjet(TObject* AObjet) {
  TFluxMemoireTexte flux;
  return Tracer(CreerPossede<TFormateurXml>(flux), flux, [AObjet](IFormatter& AFormateur) {
    AFormateur.EcrireObjet(AObjet, TFSPourTrace::Classe());
  });
}
