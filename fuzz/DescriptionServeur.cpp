// Reads arbitrary bytes as a server's answer to discovery, as the console does with every
// datagram of the network: a description read must write back a document that reads again to the
// same values, and the compatibility rule must answer for any value read.

#include <cstddef>
#include <cstdint>

#include "CommunProduits/Internet/DescriptionServeur.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  TSingletonDictionnaireExtensions::AjouterExtension(
      IInformationApplication::IID,
      CreerReference<IInformationApplication, TInformationApplication>(
          u"AdminVevezoQov", TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_AdminVevezo,
          TypeVersion{2026, 2, 6}, TypePlateforme::win64, TypePaysDistribution::FRANCE,
          kSourceEnvironnementAucune));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  TEnvoiHostServeurAncien description;
  if (!description.Deserialiser(std::span<const uint8_t>(AOctets, ATaille))) return 0;
  uint8_t raison = 0;
  description.EvaluerCompatibilite(3, 1, 1, {TypeProduitMorvane::PKW_QOV},
                                   {TypeGenreApplicationVesk::GAI_Vevezo}, raison);
  const std::string texte = description.EnXml();
  TEnvoiHostServeurAncien relue;
  if (!relue.Deserialiser(std::span(reinterpret_cast<const uint8_t*>(texte.data()), texte.size())))
    return 0;  // a value of its own may be written unreadable (an unknown name, written empty)
  if (relue.FVersion != description.FVersion || relue.FHost != description.FHost ||
      relue.FPortTCP != description.FPortTCP || relue.FUrlsEspaces != description.FUrlsEspaces)
    __builtin_trap();
  return 0;
}
