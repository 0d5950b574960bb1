/*
 * Hands out engines on the default video input and reads codes from grey pictures through ZXing,
 * passing handlers and formats on unchanged.
 */
#include "MultimediaCameraPlugin.h"

#include "MultimediaCameraEngine.h"
#include "ZXingCodeReader.h"

std::unique_ptr<CameraEngine> MultimediaCameraPlugin::createEngine(QWidget *parent, CameraEngine::Handlers handlers)
{
    return std::make_unique<MultimediaCameraEngine>(parent, std::move(handlers));
}

std::optional<CodeReading> MultimediaCameraPlugin::readCode(const QImage &greyPicture, int formats)
{
    return ZXingCodeReader::read(greyPicture, formats);
}
