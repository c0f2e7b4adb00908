#include "CommunProduits/Affichage/Statistiques/FicheCP_GenerationGraphiquePointHisto.h"

#include <utility>

TFormGenerationGraphiquePointHisto::TFormGenerationGraphiquePointHisto(
    TCleComposant ACle, TComponent* AOwner, IPtr<IDataSourceListe> ASource)
    : TImplemente(ACle, AOwner, CreateNew, u"Graphique", 1), FSource(std::move(ASource)) {}
