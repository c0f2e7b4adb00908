// Feeds arbitrary attribute values to every class of the update service's journal events: the
// first byte picks the class (and whether "metainfo" is in lower case), the rest, split at NUL
// bytes, gives the attributes in their writing order. A value that does not convert is the
// reader's EConvertError; an event that reads gives its text, writes itself again and, while its
// unsigned fields lie within the signed range (above it they do not read back), reads back into
// the same fields.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/ServicesServeur/MiseAJour/EnregistrementSvcMaj.h"
#include "CommunProduits/ServicesServeur/MiseAJour/EvenementsSvcMaj.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ModuleSerialisation.Initialiser();
  EnregistrerInterfacesSvcMaj();
  return 0;
}

namespace {

IPtr<IEvenementJournal> Lire(const TNoeudXml& AElement) {
  return Supports<IEvenementJournal>(TFSSerialisationXml::DeserialiserDepuisXml(AElement));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  if (ATaille == 0) return 0;
  const auto declarations = DeclarationsEvenementsSvcMaj();
  const TypeDeclarationEvenementSvcMaj& declaration =
      declarations[(AOctets[0] >> 1) % declarations.size()];
  TNoeudXml element = TDocumentXml::NouveauAvecRacine(u"EVENT")->Racine();
  element.SetAttribut(u"metainfo", AOctets[0] & 1 ? MinusculesInvariantes(declaration.Classe)
                                                  : String(declaration.Classe));
  std::string_view reste(reinterpret_cast<const char*>(AOctets + 1), ATaille - 1);
  for (size_t i = 0; i < declaration.NbAttributs() && !reste.empty(); ++i) {
    const size_t fin = reste.find('\0');
    element.SetAttribut(declaration.Attributs[i].Nom, DepuisUtf8(reste.substr(0, fin)));
    reste = fin == std::string_view::npos ? std::string_view() : reste.substr(fin + 1);
  }
  IPtr<IEvenementJournal> evenement;
  try {
    evenement = Lire(element);
  } catch (const EConvertError&) {
    return 0;
  }
  if (!evenement) __builtin_trap();
  const String texte = evenement->GetMessage();
  const auto* avant = dynamic_cast<const TEvenementSvcMaj*>(evenement.get());
  if (!avant) __builtin_trap();
  for (const TypeValeurChampEvenement& champ : avant->Champs())
    if (const auto* cardinal = std::get_if<uint32_t>(&champ); cardinal && *cardinal > 2147483647u)
      return 0;
  TNoeudXml copie = TDocumentXml::NouveauAvecRacine(u"EVENT")->Racine();
  TFSSerialisationXml::SerialiserDansXml(copie, evenement.get());
  const IPtr<IEvenementJournal> relu = Lire(copie);
  const auto* apres = dynamic_cast<const TEvenementSvcMaj*>(relu.get());
  // A status outside its enumeration is written without a name and stays outside it.
  if (!apres || avant->Champs() != apres->Champs() || relu->GetMessage() != texte) __builtin_trap();
  return 0;
}
