/*
 * Converts the update parameters to and from the attributes of one XML element. Reading starts
 * from the defaults and replaces each field whose attribute converts; writing sets every
 * attribute. Both directions go through kAttributsOptions, so an option added to that table is
 * read and written without other changes.
 */
#include "CommunProduits/ServicesServeur/MiseAJour/ParametresClientSvcMaj.h"

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Serialisation/Textes/ConversionsTexte.h"

namespace {

struct TAttributOption {
  const char16_t* Nom;
  TypeOptionSvcMaj Option;
};
// The order of the rows is also the order in which the attributes are written.
constexpr TAttributOption kAttributsOptions[] = {
    {u"MajAutomatique", osmMajAutomatique},
    {u"MajHeureFixe", osmMajHeureFixe},
    {u"MajDerniereVersion", osmDerniereVersion},
};
constexpr char16_t kAttributHeureMaj[] = u"HeureMaj";
constexpr char16_t kAttributMajDemarrage[] = u"MajDemarrage";

const char16_t* TexteBooleen(bool AValeur) { return AValeur ? u"-1" : u"0"; }

template <class T, class Lire>
void LireAttribut(const TNoeudXml& AElement, const char16_t* ANom, T& AValeur, Lire ALire,
                  std::vector<String>& AIllisibles) {
  // The assignment happens only once ALire has returned, so a failed conversion leaves AValeur at
  // its default. Exceptions other than EConvertError go through to the caller.
  if (AElement.AAttribut(ANom)) try {
      AValeur = ALire(AElement.Attribut(ANom));
      return;
    } catch (const EConvertError&) {
    }
  AIllisibles.emplace_back(ANom);
}

}  // namespace

TypeParamClientSvcMaj LireParamClientSvcMaj(const TNoeudXml& AElement,
                                            const TypeParamClientSvcMaj& ADefaut,
                                            std::vector<String>& AIllisibles) {
  TypeParamClientSvcMaj parametres = ADefaut;
  // Emptied because the loop can only add options; the default of each one comes back through
  // present. With MajHeureFixe in ADefaut, a missing attribute keeps it and "0" leaves it out.
  parametres.OptionsMaj = {};
  for (const TAttributOption& attribut : kAttributsOptions) {
    bool present = ADefaut.OptionsMaj.Contient(attribut.Option);
    LireAttribut(AElement, attribut.Nom, present, TexteEnBooleen, AIllisibles);
    if (present) parametres.OptionsMaj.Inclure(attribut.Option);
  }
  LireAttribut(AElement, kAttributHeureMaj, parametres.HeureMaj, TexteEnEntier32, AIllisibles);
  LireAttribut(AElement, kAttributMajDemarrage, parametres.MajDemarrage, TexteEnBooleen,
               AIllisibles);
  return parametres;
}

void EcrireParamClientSvcMaj(TNoeudXml AElement, const TypeParamClientSvcMaj& AParametres) {
  for (const TAttributOption& attribut : kAttributsOptions)
    AElement.SetAttribut(attribut.Nom,
                         TexteBooleen(AParametres.OptionsMaj.Contient(attribut.Option)));
  AElement.SetAttribut(kAttributHeureMaj, Format(u"%d", {AParametres.HeureMaj}));
  AElement.SetAttribut(kAttributMajDemarrage, TexteBooleen(AParametres.MajDemarrage));
}
