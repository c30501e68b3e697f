/*
 * Records the text of a paint run instead of producing pixels. DrawnTexts sizes a device to the
 * widget and renders the widget onto it; QPainter asks the device for its engine, and the engine
 * drops each shape and picture but appends each text item to a list. That list follows drawing
 * order and belongs to the engine, so it lives only as long as the device.
 */
#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QStringList>
#include <QWidget>

#include <memory>

// The texts a widget draws when it paints itself, as the style hands them to the painter:
// what the user reads, elided or not.
class TDrawnTextDevice : public QPaintDevice {
public:
    explicit TDrawnTextDevice(QSize ASize) : FEngine(std::make_unique<TEngine>()), FSize(ASize) {}
    QPaintEngine* paintEngine() const override { return FEngine.get(); }
    const QStringList& Texts() const { return FEngine->Texts; }

protected:
    int metric(PaintDeviceMetric AMetric) const override {
        switch (AMetric) {
            case PdmWidth:
                return FSize.width();
            case PdmHeight:
                return FSize.height();
            case PdmDepth:
                return 32;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                // Qt expects the ratio multiplied by its fixed scale here; with a ratio of 1 that
                // is the scale itself.
                return int(QPaintDevice::devicePixelRatioFScale());
            default:
                return 1000;
        }
    }

private:
    struct TEngine : QPaintEngine {
        // Claiming all features leaves QPainter no reason to emulate one by itself before it calls
        // the engine.
        TEngine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawRects(const QRectF*, int) override {}
        void drawRects(const QRect*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawLines(const QLine*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&,
                       Qt::ImageConversionFlags) override {}
        void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
        void drawTextItem(const QPointF&, const QTextItem& AItem) override {
            // One entry per text item, not per drawText call: a text laid out on two lines arrives
            // as at least two entries.
            Texts.append(AItem.text());
        }
        Type type() const override { return User; }
        QStringList Texts;
    };
    std::unique_ptr<TEngine> FEngine;
    QSize FSize;
};

inline QStringList DrawnTexts(QWidget& AWidget) {
    TDrawnTextDevice device(AWidget.size());
    // Renders child widgets too, so their texts join the list.
    AWidget.render(&device);
    // The return type makes this a copy, taken before the device and its engine go.
    return device.Texts();
}
