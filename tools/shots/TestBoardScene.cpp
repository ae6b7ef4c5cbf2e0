/*
 * Lays out potions in a labelled grid so that their pictures and powers can be compared at a
 * glance. The tables fix the order of columns and rows, a helper turns row and column into scene
 * positions, and the scene function walks the tables through it. One cell size and one tile scale
 * are worked out first and shared by the whole sheet, so every potion is drawn to the same
 * measure.
 */
#include "TestBoardScene.h"

#include "board/GameVocabulary.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "level/CCPotion.h"
#include "screens/SplashScene.h"
#include "state/CGameData.h"
#include "state/ScreenProfile.h"

namespace {

struct Colour {
    char code;
    const char* image;
};

// The order here is the column order on the sheet. Code and picture are passed to CCPotion
// separately, so each pair has to match.
const Colour kColours[] = {
    {CellCode::kRed, "red_potion.png"},       {CellCode::kYellow, "yellow_potion.png"},
    {CellCode::kBlue, "blue_potion.png"},     {CellCode::kGreen, "green_potion.png"},
    {CellCode::kOrange, "orange_potion.png"}, {CellCode::kViolet, "purple_potion.png"}};

struct Row {
    const char* name;
    int type;
};

const Row kTypeRows[] = {{"normal", CCPotion::kTypeNormal},
                         {"bomb", CCPotion::kTypeBomb},
                         {"zap", CCPotion::kTypeZap},
                         {"super", CCPotion::kTypeSuper}};

// The last row: poison, empty, and empty asked to be a bomb (it must still show no power).
const struct {
    char code;
    const char* image;
    int type;
} kOthers[] = {{CellCode::kPoison, "poison_potion.png", CCPotion::kTypeNormal},
               {CellCode::kEmpty, "empty_potion.png", CCPotion::kTypeNormal},
               {CellCode::kEmpty, "empty_potion.png", CCPotion::kTypeBomb}};

// The level scene's rule: the potion is 85 % of a cell, measured on the green potion.
float levelTileScale(float cellSize) {
    auto reference = Sprite::create(GameData.getResourcePath("Potions/green_potion.png"));
    // If the picture can't be loaded the height goes in as 0, and tileScaleFor decides what scale
    // that gives.
    const int height = reference ? static_cast<int>(reference->getBoundingBox().size.height) : 0;
    return tileScaleFor(cellSize, height);
}

// Places things by row and column, counted from the top left corner of the grid. It keeps a
// reference to the scene, which must therefore outlive it.
class Sheet {
public:
    Sheet(Scene& scene, float cell, Vec2 topLeft) : scene_(scene), cell_(cell), topLeft_(topLeft) {}

    // The text is anchored at its right edge, 0.7 of a cell left of the first column's centre.
    // That is 0.2 of a cell outside the grid, so long names grow away from the potions.
    void label(int row, const char* text) {
        auto label = Label::createWithBMFont(GameData.GetFontPath(FONT_SIZE_1), text);
        label->setAnchorPoint({1.0f, 0.5f});
        label->setPosition(cellCentre(row, 0) - Vec2(0.7f * cell_, 0));
        scene_.addChild(label, 1);
    }

    // A potion that can't be created leaves its cell blank, and the rest of the sheet is still
    // drawn.
    void potion(int row, int column, char code, const char* image, int type, float tileScale) {
        auto potion = CCPotion::create(image, code, type, tileScale);
        if (potion) {
            potion->setPosition(cellCentre(row, column));
            scene_.addChild(potion, 1);
        }
    }

private:
    // Rows count downwards while y grows upwards, hence the minus sign. With cells of 50 and a top
    // left of (100, 400), row 1, column 2 is centred on (225, 325).
    Vec2 cellCentre(int row, int column) const {
        return topLeft_ +
               Vec2((static_cast<float>(column) + 0.5f) * cell_, -(static_cast<float>(row) + 0.5f) * cell_);
    }

    Scene& scene_;
    float cell_;
    Vec2 topLeft_;
};

}  // namespace

std::shared_ptr<Scene> testBoardScene() {
    SplashScene::writeGrayAndWhiteImages();
    SplashScene::writePowerUpImages();

    auto scene = Scene::create();
    const Size window = Director::instance().getWinSize();
    scene->addChild(LayerColor::create({0, 100, 180, 255}, window.width, window.height), -5);

    const float cell =
        static_cast<float>(cellSizeForScreen(GameData.portraitSize.width, GameData.landscapeSize.height));
    const float tileScale = levelTileScale(cell);
    const int columns = static_cast<int>(std::size(kColours));
    // One more row than the types, for kOthers. Six columns and five rows of 50 in a 540 by 960
    // window put the top left at (170, 605): centred vertically, and one cell right of centre.
    const int rows = static_cast<int>(std::size(kTypeRows)) + 1;
    // Room on the left for the row names.
    Sheet sheet(*scene, cell,
                {(window.width - static_cast<float>(columns) * cell) / 2 + cell,
                 (window.height + static_cast<float>(rows) * cell) / 2});
    int row = 0;
    for (const Row& typeRow : kTypeRows) {
        sheet.label(row, typeRow.name);
        for (int column = 0; column < columns; ++column) {
            sheet.potion(row, column, kColours[column].code, kColours[column].image, typeRow.type, tileScale);
        }
        ++row;
    }
    // The loop has left `row` one past the last type row, which is where the extra row belongs.
    sheet.label(row, "other");
    for (int column = 0; column < static_cast<int>(std::size(kOthers)); ++column) {
        sheet.potion(row, column, kOthers[column].code, kOthers[column].image, kOthers[column].type,
                     tileScale);
    }
    return scene;
}
