#include "CommunProduits/Xi/SerialisateurNumeroArticleDeClasse.h"

#include "CommunProduits/Xi/CustomXi.h"

TBaseNumerosArticles* TSerialisateurNumeroArticleDeClasse::Base(IFormatter& AFormateur) const {
  TObject* base = nullptr;
  const IPtr<IContexteSerialisation> contexte = AFormateur.GetContexte();
  if (!FTable || !contexte || !contexte->TryGetObjet(u"BaseXi", base) || !base ||
      !base->ClasseType().HeriteDe(TBaseNumerosArticles::Classe()))
    return nullptr;
  return static_cast<TBaseNumerosArticles*>(base);
}

void TSerialisateurNumeroArticleDeClasse::Serialiser(TConteneurParametre& AConteneur,
                                                     IFormatter& AFormateur,
                                                     TypeClasseFormatSerialisation, bool) {
  const uint32_t numero = *static_cast<const uint32_t*>(AConteneur.AdresseValeur());
  TBaseNumerosArticles* base = numero == 0 ? nullptr : Base(AFormateur);
  if (numero != 0 && !base) throw EExceptionArticleInexistant(nullptr, numero);
  AFormateur.EcrireNaturel32(base ? base->IdentParNumeroArticle(*FTable, numero) : 0);
}

void TSerialisateurNumeroArticleDeClasse::Deserialiser(TConteneurParametre& AConteneur,
                                                       IFormatter& AFormateur,
                                                       TypeClasseFormatSerialisation, bool) {
  const uint32_t ident = AFormateur.LireNaturel32();
  TBaseNumerosArticles* base = ident == 0 ? nullptr : Base(AFormateur);
  if (ident != 0 && !base) throw EExceptionArticleInexistant(nullptr, ident);
  *static_cast<uint32_t*>(AConteneur.AdresseValeur()) =
      base ? base->NumeroArticleParIdent(*FTable, ident) : 0;
}
