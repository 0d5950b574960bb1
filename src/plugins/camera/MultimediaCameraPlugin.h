#pragma once

#include "platform/ui/CameraPlugin.h"

#include <QObject>

// The camera plugin's root object: cameras on Qt Multimedia, codes read by ZXing.
class MultimediaCameraPlugin : public QObject, public CameraSupport
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID CameraSupport_iid)
    Q_INTERFACES(CameraSupport)
public:
    std::unique_ptr<CameraEngine> createEngine(QWidget *parent, CameraEngine::Handlers handlers) override;
    std::optional<CodeReading> readCode(const QImage &greyPicture, int formats) override;
};
